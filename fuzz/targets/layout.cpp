// A layout through the layout loader, its timeline played a little.
#include "FuzzSupport.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string path = fuzzing::writeScratch("layout.json", fuzzing::text(data, size));
    if (auto root = engine::ui::loadLayout(path)) {
        root->update(0.5f);
        root->update(10.f);
    }
    return 0;
}
