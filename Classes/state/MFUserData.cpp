#include "state/MFUserData.h"

#include "core/GameSession.h"
#include "platform/HostBridge.h"
#include "state/SaturatingAdd.h"
#include "state/SavedState.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <algorithm>

namespace {
constexpr int kSecondsPerPoint = 180;
constexpr int kRefill = 20;
constexpr int kUpperBound = 1000;
constexpr const char* kTickKey = "changeTime";

engine::Scheduler& scheduler() {
    return engine::Director::instance().scheduler();
}

void announce() {
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
}
} // namespace

MFUserData* MFUserData::getInstance() {
    return GameSession::current().one<MFUserData>([] {
        auto* created = new MFUserData();
        created->initData();
        return created;
    });
}

int MFUserData::dayStamp() {
    std::tm local = engine::Clock::instance().localTime();
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int MFUserData::timeOfDay() {
    std::tm local = engine::Clock::instance().localTime();
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int MFUserData::getPower() {
    return saved::getAixing();
}

void MFUserData::setPower(int power) {
    saved::setAixing(power);
}

void MFUserData::initData() {
    int today = dayStamp();
    int now = timeOfDay();
    int power = getPower();
    if (today != saved::getLastAddPowerDay()) {
        // Power bought above the refill is kept.
        power = std::max(power, kRefill);
        m_countdown = kSecondsPerPoint;
    } else {
        // A clock set back gives no bonus rather than taking power away.
        // Differences in 64 bits: a damaged saved time must not overflow.
        int64_t bonus = std::max<int64_t>(0, (now - int64_t{saved::getLastQuitMinite()}) / kSecondsPerPoint);
        power = saturatingAdd(power, bonus);
        if (power <= 0) power = kRefill;
        power = std::min(power, kUpperBound);
        m_countdown = static_cast<int>((now - int64_t{saved::getLastAddPowerMinite()}) % kSecondsPerPoint);
    }
    // The day's stamp, the power and the time it was counted to land together: a kill between
    // them would lose the day's refill or credit the same offline time twice.
    const bool saved = engine::KeyValueStore::instance().transaction([&] {
        saved::setLastAddPowerDay(today);
        setPower(power);
        saved::setLastQuitMinite(now);
    });
    if (!saved) ENGINE_LOGW("power: the start of the run could not be saved");
    changeTime(0);
    // Runs for the whole life of the process, on every screen; a second start replaces the tick.
    scheduler().unschedule(this, kTickKey);
    scheduler().schedule(
        this, kTickKey, [this](float dt) { changeTime(dt); }, kTickInterval);
}

MFUserData::~MFUserData() {
    scheduler().unschedule(this, kTickKey);
}

void MFUserData::changeTime(float) {
    int now = timeOfDay();
    saved::setLastQuitMinite(now);
    HostBridge::instance().loadADD();
    int power = getPower();
    if (m_countdown > 0) {
        m_countdown -= static_cast<int>(kTickInterval);
    } else {
        m_countdown = kSecondsPerPoint;
        if (power < m_cap) {
            power = saturatingAdd(power, 1);
            // The point and the time it was earned go together, so a kill cannot earn it twice.
            if (!engine::KeyValueStore::instance().transaction([&] {
                    setPower(power);
                    saved::setLastAddPowerMinite(now);
                }))
                ENGINE_LOGW("power: the new point could not be saved");
            announce();
        }
    }
    if (power >= m_cap) m_countdown = kSecondsPerPoint;
    if (power <= 0) {
        power = kRefill;
        setPower(power);
        announce();
    }
    if (power > kUpperBound) {
        power = kUpperBound;
        setPower(power);
        announce();
    }
}
