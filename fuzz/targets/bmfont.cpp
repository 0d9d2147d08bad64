// An AngelCode bitmap font, read and used to lay out a label.
#include "FuzzSupport.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    // The page pictures are looked up beside the font: one plain one is there.
    static const bool page = [] {
        fuzzing::writeScratch("page.png", "");
        return true;
    }();
    (void)page;
    std::string path = fuzzing::writeScratch("font.fnt", fuzzing::text(data, size));
    engine::BMFont::clearCache();
    if (engine::BMFont::load(path)) {
        auto label = engine::Label::createWithBMFont(path, "Level 12 \xc3\xa9\n3 400");
        if (label) label->getContentSize();
    }
    return 0;
}
