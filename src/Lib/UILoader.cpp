#include "Lib/UILoader.h"

namespace UILoader {

std::shared_ptr<engine::Node> seekNodeByName(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (auto& c : root->getChildren())
        if (auto found = seekNodeByName(c, name)) return found;
    return nullptr;
}

std::shared_ptr<engine::Node> seekNodeByTag(const std::shared_ptr<engine::Node>& root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (auto& c : root->getChildren())
        if (auto found = seekNodeByTag(c, tag)) return found;
    return nullptr;
}

}  // namespace UILoader
