/*
 * Passes both searches on to the engine's layout loader unchanged, so the game's code can look up
 * controls through this namespace alone.
 */
#include "Lib/UILoader.h"

#include "engine/ui/LayoutLoader.h"

namespace UILoader {

std::shared_ptr<engine::Node> seekNodeByName(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    return engine::ui::seekNodeByName(root, name);
}

std::shared_ptr<engine::Node> seekNodeByTag(const std::shared_ptr<engine::Node>& root, int tag) {
    return engine::ui::seekNodeByTag(root, tag);
}

}  // namespace UILoader
