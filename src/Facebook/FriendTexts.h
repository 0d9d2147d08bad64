#pragma once
// The texts the native layer hands over for the friend list, one friend's
// name and picture, and the player's picture address, read into values.
// Each reader takes what it can trust and skips the rest; none throws.
//
// Forms:
// - Android friend list: records joined by "$", each "id#name#address".
//   A name may hold "#" (the first piece is the id, the last the address,
//   what lies between is the name) and "$" (a piece that does not start
//   with an id and "#" continues the record before it).
// - iPhone friend list: the native description of the list, in which every
//   friend's id follows "id = ". The id is the 15 digits after the marker;
//   a longer run of digits gives its first 15, a shorter one, or one that
//   is not all digits, gives no id. Nothing outside the markers counts.
// - iPhone friend info: the native description of one friend:
//   `id = 100000000000001; name = "Ann"; ... url = "https://...";`, the
//   quoted texts with \" and \\ escapes.
// - iPhone picture address: the description of the picture record, whose
//   address is its quoted `url`.

#include <optional>
#include <string>
#include <vector>

namespace friendTexts {

// The first 15 characters of a social id, as the iPhone layer keys friends.
inline constexpr std::size_t kIdLength = 15;

struct Friend {
    std::string id;
    std::string name;
    std::string pictureUrl;
};

// An answer that says nothing: nothing, "", "error" or "empty".
bool isFailure(const std::optional<std::string>& text);

// Android: the friends in the order given (a repeated id appears as often as
// given; the caller's map keeps the last).
std::vector<Friend> parseAndroidFriendList(const std::string& text);
// iPhone: every id found, in order, repeats kept (the count of friends
// counts them).
std::vector<std::string> parseIOSFriendIds(const std::string& text);
// iPhone: one friend; nothing without an id.
std::optional<Friend> parseIOSFriendInfo(const std::string& text);
// iPhone: the picture address; nothing when the text holds none.
std::optional<std::string> parseIOSPictureUrl(const std::string& text);

}  // namespace friendTexts
