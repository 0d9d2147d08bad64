// What the social layer answers about friends: the friend list (the
// Android records and the iPhone description), each friend's record (name
// and picture address) and the player's picture address, through the
// handlers the answers reach. The input is cut at form feeds: the first
// piece is the list, each later piece one friend's record; the whole input
// also goes to every handler as it is.
#include "FuzzSupport.h"
#include "Common/GlobalData.h"
#include "Facebook/FacebookHelper.h"

namespace {

std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t ff; (ff = text.find('\f', at)) != std::string::npos; at = ff + 1) out.push_back(text.substr(at, ff - at));
    out.push_back(text.substr(at));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    GlobalData.reset();
    const std::string text = fuzzing::text(data, size);
    const auto parts = pieces(text);

    FacebookHelper::dealAndroidFriendList(parts[0]);
    FacebookHelper::dealAndroidUserImage(text);
    for (size_t i = 1; i < parts.size(); ++i) dealFriendInfo(parts[i]);

    GlobalData.reset();
    dealFriendList(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) dealFriendInfo(parts[i]);
    dealFriendInfo(text);
    dealUserImage(text);
    if (GlobalData.UserFriendsList)
        for (const auto& [id, info] : *GlobalData.UserFriendsList) (void)(id.size() + info.name.size());
    fuzzing::step(1);
    return 0;
}
