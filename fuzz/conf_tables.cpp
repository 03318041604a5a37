// The conf tables: the first byte picks the table, the rest is its file. Every kind reads
// without a crash, and gate records are played on a board for a few steps.
#include "FuzzSupport.h"

#include "battle/GateBoard.h"
#include "battle/model/BoardModel.h"
#include "data/MFAwardConfList.h"
#include "data/MFChoujianConfList.h"
#include "data/MFDaojuConfList.h"
#include "data/MFGateConfList.h"
#include "data/MFHeroConfList.h"
#include "data/MFMissionConfList.h"
#include "data/MFSellConfList.h"
#include "data/MFUpConfList.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"

#include <functional>

namespace {

// The list starts with the reference that new gives it and the RefPtr adds its own, so the release
// leaves the RefPtr as sole owner. A list used as a temporary in the table below is freed at the
// end of its statement.
template <class List> engine::RefPtr<List> fresh() {
    engine::RefPtr<List> list(new List());
    list->release();
    return list;
}

// Plays the first three gates in the map's order: played is 0, 1 and 2 for them, and the fourth
// visit finds 3 and stops. The limits of three gates and 20 steps bound the work one input can
// cause.
void playGates(const MFGateConfList& gates) {
    int played = 0;
    for (const auto& [id, gate] : gates.all()) {
        if (played++ == 3) break;
        battle::BoardModel board(battle::boardLayoutOf(*gate));
        board.start();
        for (int i = 0; i < 20; ++i)
            board.step();
    }
}

struct Table {
    const char* file;
    std::function<void()> read;
};

// Ten entries, picked by the first byte modulo ten: byte 13 gives entry 3, the mission list read
// with 1. The mission file has two entries because its reader is run with two different arguments.
const Table kTables[] = {
    {"conf/gate.txt",
     [] {
         auto list = fresh<MFGateConfList>();
         list->initCopyInfo(MFGateConf::kMissionGate);
         playGates(*list);
     }},
    {"conf/MaoxianGate.txt",
     [] {
         auto list = fresh<MFGateConfList>();
         list->initCopyInfo(MFGateConf::kAdventureGate);
         playGates(*list);
     }},
    {MFMissionConfList::kFile, [] { fresh<MFMissionConfList>()->initMissionInfo(3); }},
    {MFMissionConfList::kFile, [] { fresh<MFMissionConfList>()->initMissionInfo(1); }},
    {MFHeroConfList::kFile, [] { fresh<MFHeroConfList>()->initCopyInfo(3); }},
    {MFDaojuConfList::kFile, [] { fresh<MFDaojuConfList>()->initDaojuInfo(1); }},
    {MFSellConfList::kFile, [] { fresh<MFSellConfList>()->initSellInfo(); }},
    {MFUpConfList::kFile, [] { fresh<MFUpConfList>()->initUpInfo(); }},
    {MFAwardConfList::kFile, [] { fresh<MFAwardConfList>()->initAwardInfo(); }},
    {MFChoujianConfList::kFile, [] { fresh<MFChoujianConfList>()->initChoujianInfo(); }},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool ready = (fuzz::useScratchPack(), engine::Random::instance().fixSeed(1), true);
    (void)ready;
    const Table& table = kTables[data[0] % std::size(kTables)];
    fuzz::writeResource(table.file, fuzz::asText(data + 1, size - 1));
    table.read();
    // No main loop runs here, so without this drain the objects the readers autorelease would pile
    // up from input to input.
    engine::AutoreleasePool::current().drain();
    return 0;
}
