#pragma once
// Power (stamina): a refill to at least 20 on the first start of each day, points for the time the
// game was closed, one point every three minutes while below 20, and always 1 to 1000.
// Main thread only.
#include "engine/base/Ref.h"

class MFUserData : public engine::Ref {
  public:
    static constexpr float kTickInterval = 10; // seconds between changeTime calls

    // Created on the first call, which runs initData(); kept for the whole run.
    static MFUserData* getInstance();

    int getPower();
    void setPower(int power);
    ~MFUserData() override;

    // Start-of-run bookkeeping, one tick at once, then a tick every kTickInterval seconds on
    // the director's scheduler.
    void initData();
    // The tick: the scheduler calls it every kTickInterval seconds for the whole run.
    void changeTime(float);

    // A calendar date as one number, unique per date: year * 10000 + month * 100 + day.
    static int dayStamp();
    // Seconds since local midnight.
    static int timeOfDay();

  private:
    int m_countdown = 180;
    int m_cap = 20;
};
