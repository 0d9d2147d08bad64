// The score server's ranking answers (the friends' scores of a level and
// the levels they reached), read and sorted as the ranking screens do.
#include <algorithm>

#include "FuzzSupport.h"
#include "Common/MyServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    if (auto records = MyServer::readRankAnswer(fuzzing::text(data, size)))
        std::stable_sort(records->begin(), records->end(),
                         [](const MyServer::RankRecord& a, const MyServer::RankRecord& b) { return a.value > b.value; });
    return 0;
}
