// Friends' life requests as the native social layer lists them: the
// Android text and the iPhone JSON, then the filter over what was read
// with today-lists taken from the same input (its first line, when it
// starts with "lists=": the sent and the taken list, split at "|").
#include "FuzzSupport.h"
#include "Common/LifeRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string text = fuzzing::text(data, size);
    LifeRequestFilter filter;
    filter.sentTo = Value("nothing");
    filter.takenFrom = Value("nothing");
    filter.now = 1773144000;
    if (text.rfind("lists=", 0) == 0) {
        size_t end = text.find('\n');
        std::string lists = text.substr(6, end == std::string::npos ? std::string::npos : end - 6);
        size_t bar = lists.find('|');
        filter.sentTo = Value(lists.substr(0, bar));
        if (bar != std::string::npos) filter.takenFrom = Value(lists.substr(bar + 1));
        text = end == std::string::npos ? "" : text.substr(end + 1);
    }
    filter.isFriend = [](const std::string& id) { return !id.empty() && id.back() != '9'; };
    for (const auto& id : {std::string("1"), text.substr(0, 12)}) {
        (void)lifeListHas(filter.sentTo, id);
        (void)lifeListWith(filter.takenFrom, id);
    }
    (void)localMidnightOf(text);
    std::vector<LifeRequest> android = readAndroidRequests(text);
    (void)filterLifeRequests(android, filter);
    if (auto ios = readIosRequests(text)) {
        filter.appId = "1234567890";
        (void)filterLifeRequests(*ios, filter);
    }
    return 0;
}
