// Input scripts: any text is either refused with a line number or gives events in frame order.
#include "FuzzSupport.h"

#include "engine/runtime/InputScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    std::string error;
    const auto script = engine::InputScript::parse(std::string(fuzz::asText(data, size)), error);
    if (!script) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (size_t i = 1; i < script->events.size(); ++i)
        if (script->events[i].frame < script->events[i - 1].frame) std::abort();
    return 0;
}
