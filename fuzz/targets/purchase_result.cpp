// The store's answers to a purchase: the native purchase callback's texts,
// one a line, delivered with a purchase begun or left outstanding in the
// record by an earlier run (the first line, when it starts with "owed=",
// is that record: "type|product|time"), the restore flag among them.
#include "FuzzSupport.h"
#include "Common/Purchase.h"
#include "Common/UserDataLoader.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    Purchase::resetRun();
    std::string text = fuzzing::text(data, size);
    size_t at = 0;
    if (text.rfind("owed=", 0) == 0) {
        size_t end = text.find('\n');
        if (end == std::string::npos) end = text.size();
        engine::KeyValueStore::instance().setString(Purchase::kOutstandingKey, text.substr(5, end - 5));
        at = end + 1;
    }
    UserDataLoader::load();
    (void)Purchase::outstanding();
    if (Purchase::begin(1)) Purchase::requestStore(1, "buydiamond_001");
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.rfind("restore ", 0) == 0) SetRestorePurchase(line.substr(8));
        else nativePurchaseCallback(line);
        fuzzing::step(1);
        at = end + 1;
    }
    return 0;
}
