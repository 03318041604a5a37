// Language files: the first byte picks the language, the rest is its file; every text
// looked up comes back within its bound.
#include "FuzzSupport.h"

#include "data/XYLanguageConfList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::useScratchPack();
    static const char* const kCodes[] = {"zh-CN", "zh-TW", "en"};
    const int kind = data[0] % 3 + 1;
    fuzz::writeResource(XYLanguageConfList::textFileForKind(kind), fuzz::asText(data + 1, size - 1));
    engine::RefPtr<XYLanguageConfList> list(new XYLanguageConfList(kCodes[kind - 1]));
    list->release();
    for (const char* key : {"f_get", "f_loading", "f_cannotSave", "f_no_power", "", "missing"})
        if (list->getString(key).size() > XYLanguageConfList::kMaxTextBytes) std::abort();
    return 0;
}
