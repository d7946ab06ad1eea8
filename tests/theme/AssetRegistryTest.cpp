/*
 * Tests how a theme's assets section becomes image load tasks and registry entries.
 * readImageLoadTasks maps each JSON image entry to an ImageLoadTask. parseAssets followed by
 * createPendingAssets fills an AssetRegistry with images, drawables, filmstrips and typefaces, and
 * getImageForScale chooses among scale variants, decoding pending ones only when allowed. Further
 * cases check four things: registering a name replaces its entry, move assignment empties the
 * source and drops the old contents, loadImagesParallel keeps the thread count bounded, and
 * DecodedImageStore lets different images decode at the same time.
 */
#include "theme/AssetsSectionParser.h"
#include "theme/DecodedImageStore.h"
#include "theme/EmbeddedResource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

using Theme::AssetRegistry;
using Theme::Parsers::ImageLoadTask;

namespace
{
    // Builds a square ARGB image, width pixels on each side, cleared to one colour; the tests
    // below mostly tell such images apart by their width.
    juce::Image solidImage (int width, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, width, width, true);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // Records a failure naming the text when parsing gives a void var, but still returns it so the
    // caller's own checks fail visibly too.
    juce::var json (const char* text)
    {
        auto value = juce::JSON::parse (text);
        EXPECT_FALSE (value.isVoid()) << text;
        return value;
    }
}

// There are thirteen entries but only eight tasks: a number, bool, array or null value gives no
// task, and neither does an object whose variants is an array. The type match is case-sensitive,
// so "Filmstrip" falls back to a plain image whose frames and vertical are ignored.
TEST (AssetsSection, ImagesBecomeLoadTasksInDocumentOrder)
{
    const auto tasks = Theme::Parsers::readImageLoadTasks (json (R"({
        "plain": "PlainResource",
        "strip": { "type": "filmstrip", "source": "S", "frames": 5 },
        "stripDown": { "type": "filmstrip", "source": "S", "frames": 5, "vertical": true },
        "svgTyped": { "type": "svg", "source": "X" },
        "wrongCase": { "type": "Filmstrip", "source": "S", "frames": 3, "vertical": false },
        "noSource": {},
        "set": { "type": "image", "variants": { "1x": "A", "2x": "B", "2.0": "C", "junk": "Z" } },
        "stripSet": { "type": "filmstrip", "variants": { "1": "A" }, "frames": 4 },
        "badSet": { "variants": [ "A" ] },
        "number": 5, "flag": true, "list": [ "A" ], "nothing": null
    })"));

    // Plain images default to frames 0 and vertical true, while filmstrips default to vertical
    // false. Variant keys read as scales: "1x" gives 1, and "2x" and "2.0" both give 2, so the
    // later "C" wins. "junk" reads as 0.
    struct Expected { const char* name; int kind; const char* source; int frames; bool vertical; std::map<float, juce::String> variants; };
    const Expected expected[] = {
        { "plain",     ImageLoadTask::image,               "PlainResource", 0, true,  {} },
        { "strip",     ImageLoadTask::filmstrip,           "S",             5, false, {} }, // horizontal unless it says so
        { "stripDown", ImageLoadTask::filmstrip,           "S",             5, true,  {} },
        { "svgTyped",  ImageLoadTask::image,               "X",             0, true,  {} },
        { "wrongCase", ImageLoadTask::image,               "S",             0, true,  {} },
        { "noSource",  ImageLoadTask::image,               "",              0, true,  {} },
        { "set",       ImageLoadTask::variantSet,          "",              0, true,  { { 0.0f, "Z" }, { 1.0f, "A" }, { 2.0f, "C" } } },
        { "stripSet",  ImageLoadTask::filmstripVariantSet, "",              4, false, { { 1.0f, "A" } } },
    };

    // The assertion stops the test before the indexed loop when the counts differ, so expected[i]
    // never reads past the array.
    ASSERT_EQ (tasks.size(), std::size (expected));
    for (size_t i = 0; i < tasks.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (tasks[i].name, expected[i].name);
        EXPECT_EQ (tasks[i].kind, expected[i].kind);
        EXPECT_EQ (tasks[i].source, expected[i].source);
        EXPECT_EQ (tasks[i].frames, expected[i].frames);
        EXPECT_EQ (tasks[i].vertical, expected[i].vertical);
        EXPECT_EQ (tasks[i].variants, expected[i].variants);
    }

    // A root that is not an object yields no tasks at all.
    for (const char* notAnObject : { "5", "[1, 2]", "\"text\"", "null" })
        EXPECT_TRUE (Theme::Parsers::readImageLoadTasks (juce::JSON::parse (notAnObject)).empty()) << notAnObject;
}

// Scale keys that are NaN or infinite are dropped. Frame counts outside int saturate to the int
// limits, and a numeric string is still read as its number.
TEST (AssetsSection, OddNumbersSaturateAndScalesThatAreNoNumberAreSkipped)
{
    const auto tasks = Theme::Parsers::readImageLoadTasks (json (R"({
        "nanScale": { "variants": { "nan": "A", "1": "B", "2": "C", "inf": "D", "-inf": "E" } },
        "manyFrames": { "type": "filmstrip", "source": "S", "frames": 1e30 },
        "farTooMany": { "type": "filmstrip", "variants": { "1": "A" }, "frames": 1e300 },
        "negative": { "type": "filmstrip", "source": "S", "frames": -1e30 },
        "long": { "type": "filmstrip", "source": "S", "frames": 99999999999 },
        "text": { "type": "filmstrip", "source": "S", "frames": "12" }
    })"));

    // For example, 99999999999 is above the int maximum of 2147483647, so it becomes most, and
    // -1e30 becomes least. The variant set is not a filmstrip, so its frames stay 0.
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    struct Expected { const char* name; int frames; };
    const Expected expected[] = { { "nanScale", 0 }, { "manyFrames", most }, { "farTooMany", most },
                                  { "negative", least }, { "long", most }, { "text", 12 } };
    ASSERT_EQ (tasks.size(), std::size (expected));
    for (size_t i = 0; i < tasks.size(); ++i)
    {
        EXPECT_EQ (tasks[i].name, expected[i].name);
        EXPECT_EQ (tasks[i].frames, expected[i].frames) << expected[i].name;
    }
    // Of the five keys, "nan", "inf" and "-inf" are skipped, leaving only 1 and 2.
    EXPECT_EQ (tasks[0].variants, (std::map<float, juce::String> { { 1.0f, "B" }, { 2.0f, "C" } }));
}

// Registration never merges. A plain image registered over a filmstrip variant set resets the
// kind, frames, vertical, decoded variants and pending variants to the image defaults.
TEST (AssetRegistry, RegisteringUnderANameReplacesTheWholeEntry)
{
    AssetRegistry registry;
    // The arguments are the decoded variants (scale to image), the pending variants (scale to
    // resource name), the frame count and the vertical flag.
    registry.registerFilmstripVariants ("knob", { { 1.0f, solidImage (4, juce::Colours::red) } },
                                        { { 2.0f, "Pending" } }, 12, false);
    registry.registerImage ("knob", solidImage (8, juce::Colours::blue));

    auto* asset = registry.findAsset ("knob");
    ASSERT_NE (asset, nullptr);
    EXPECT_EQ (asset->kind, AssetRegistry::imageKind);
    EXPECT_EQ (asset->frames, 0);
    EXPECT_TRUE (asset->vertical);
    EXPECT_TRUE (asset->variants.empty());
    EXPECT_TRUE (asset->pendingVariants.empty());
    EXPECT_EQ (asset->image.getWidth(), 8);
    EXPECT_EQ (registry.findAsset ("Knob"), nullptr); // names are case-sensitive
}

TEST (AssetRegistry, MoveAssignmentTakesEverythingAndReleasesTheOld)
{
    AssetRegistry committed;
    committed.registerImage ("old", solidImage (4, juce::Colours::red));
    // The test keeps its own reference to the old image so its reference count can show whether
    // the registry still holds one after the move.
    const auto oldImage = committed.findAsset ("old")->image;
    // A typeface entry, here null, must also be gone after the move, because the moved-in registry
    // has none.
    committed.registerTypeface ("OldFace", nullptr);

    AssetRegistry fresh;
    fresh.registerImage ("new", solidImage (6, juce::Colours::green));

    committed = std::move (fresh);
    EXPECT_EQ (committed.getAssetNames(), juce::StringArray ("new"));
    EXPECT_TRUE (committed.getTypefaceNames().isEmpty());
    EXPECT_TRUE (fresh.getAssetNames().isEmpty()); // NOLINT(bugprone-use-after-move): the source is left empty
    // A count of 1 means the assigned-to registry released its copy of the old image.
    EXPECT_EQ (oldImage.getReferenceCount(), 1);   // only this test still holds the old image

    // Self-move through a reference must leave the contents in place.
    auto& self = committed;
    committed = std::move (self);
    EXPECT_EQ (committed.getAssetNames(), juce::StringArray ("new"));
}

// The rule shown by the cases is to take the smallest variant whose scale is at least the
// requested one, and otherwise the largest. An asset without variants returns its single image
// whatever the scale.
TEST (AssetRegistry, ImageForScalePicksTheSharpestAllowedVariant)
{
    const auto small = solidImage (10, juce::Colours::red);
    const auto large = solidImage (20, juce::Colours::blue);

    // An Asset can be filled in directly, without going through a registry.
    AssetRegistry::Asset plain;
    plain.image = small;
    EXPECT_EQ (plain.getImageForScale (3.0f, true), small);

    AssetRegistry::Asset bothDecoded;
    bothDecoded.variants = { { 1.0f, small }, { 2.0f, large } };
    AssetRegistry::Asset onlySmallDecoded;
    onlySmallDecoded.variants = { { 1.0f, small } };
    // A pending variant that does not decode (font bytes, a missing name) is passed over.
    onlySmallDecoded.pendingVariants = { { 2.0f, "Inter_18ptRegular_ttf" }, { 3.0f, "NoSuchResource_png" } };

    // Each case names an asset, a requested scale, whether decoding may happen, and the image
    // expected back.
    struct Case { AssetRegistry::Asset* asset; float scale; bool allowDecoding; juce::Image expected; };
    const Case cases[] = {
        { &bothDecoded,      0.5f, true,  small },
        { &bothDecoded,      1.0f, true,  small },
        { &bothDecoded,      1.5f, false, large },
        { &bothDecoded,      4.0f, true,  large }, // above every variant: the largest
        { &onlySmallDecoded, 1.5f, false, small }, // while the zoom is dragged nothing decodes
        { &onlySmallDecoded, 1.5f, true,  small },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.asset->getImageForScale (c.scale, c.allowDecoding), c.expected) << c.scale << " " << c.allowDecoding;
    // A pending variant that fails to decode adds nothing to the decoded variants.
    EXPECT_EQ (onlySmallDecoded.variants.size(), 1u);
}

// Only "Mono" names a resource that yields a typeface. "Missing" names no resource, the JSON
// resource is not a font, and 5 is not a string.
TEST (AssetsSection, FontsRegisterTypefacesOnlyFromResourcesThatMakeOne)
{
    AssetRegistry registry;
    Theme::Parsers::parseAssets (json (R"({ "fonts": {
        "Mono": "ProtoNerdFont_Regular_ttf",
        "Missing": "NoSuchFont_ttf",
        "NotAFont": "Actions_json",
        "Number": 5 } })"), registry);
    registry.createPendingAssets();

    EXPECT_EQ (registry.getTypefaceNames(), juce::StringArray ("Mono"));
    const auto mono = registry.getTypeface (Theme::FontSpec ("Mono", 12.0f, 0));
    ASSERT_NE (mono, nullptr);
    // Equal widths for runs of the narrowest and widest letters show that the loaded face is
    // monospaced.
    EXPECT_EQ (juce::Font (mono).getStringWidthFloat ("iiii"), juce::Font (mono).getStringWidthFloat ("MMMM")); // monospaced
    EXPECT_EQ (registry.getTypeface (Theme::FontSpec ("Missing", 12.0f, 0)), nullptr);

    // Each input gets a fresh registry. Neither a non-object root nor non-object images and fonts
    // sections may register anything.
    for (const char* notAnObject : { "[]", "5", "null" })
    {
        AssetRegistry untouched;
        Theme::Parsers::parseAssets (juce::JSON::parse (notAnObject), untouched);
        // Builds {"images": X, "fonts": X} with the same non-object X in both places.
        Theme::Parsers::parseAssets (json ((juce::String ("{ \"images\": ") + notAnObject + ", \"fonts\": " + notAnObject + " }").toRawUTF8()), untouched);
        EXPECT_TRUE (untouched.getAssetNames().isEmpty() && untouched.getTypefaceNames().isEmpty()) << notAnObject;
    }
}

// The kind follows each resource's content rather than its declared type. An svg-typed PNG loads
// as a bitmap and an image-typed SVG as a drawable, while a missing resource and font bytes
// register nothing.
TEST (AssetsSection, ImagesLoadByTheirContentWithVariantsDecodedOnFirstUse)
{
    AssetRegistry registry;
    Theme::Parsers::parseAssets (json (R"({ "images": {
        "SorbelLogo": { "type": "svg", "source": "SorbelSubtract_svg" },
        "AboutTabLogo": { "type": "image", "source": "Vyrlogo_svg" },
        "Reel": "VyrReels00_png",
        "PngCalledSvg": { "type": "svg", "source": "VyrReels01_png" },
        "Knob": { "type": "filmstrip", "source": "VyrKnob_png", "frames": 100, "vertical": true },
        "Buttons": { "type": "filmstrip", "source": "VyrButton_png", "frames": 6 },
        "Missing": "NoSuchResource_png",
        "FontAsImage": "Inter_18ptRegular_ttf",
        "Set": { "variants": { "1x": "VyrReels00_png", "2x": "VyrButton_png" } }
    } })"), registry);
    registry.createPendingAssets();

    // Names come back in alphabetical order, not in document order, and the two failed entries are
    // absent.
    EXPECT_EQ (registry.getAssetNames(),
               juce::StringArray ({ "AboutTabLogo", "Buttons", "Knob", "PngCalledSvg", "Reel", "Set", "SorbelLogo" }));

    for (const char* logo : { "SorbelLogo", "AboutTabLogo" })
    {
        auto* asset = registry.findAsset (logo);
        EXPECT_EQ (asset->kind, AssetRegistry::drawableKind) << logo;
        ASSERT_NE (asset->drawable, nullptr) << logo;
        EXPECT_GT (asset->drawable->getDrawableBounds().getWidth(), 0.0f) << logo;
    }

    // The sizes the artwork is drawn at.
    struct Expected { const char* name; int kind; int width; int height; int frames; bool vertical; };
    // For example, the vertical Knob strip is 23100 pixels tall with 100 frames, so each frame is
    // 231 pixels high.
    const Expected images[] = {
        { "Reel",         AssetRegistry::imageKind,     132, 70,    0,   true },
        { "PngCalledSvg", AssetRegistry::imageKind,     132, 70,    0,   true },
        { "Knob",         AssetRegistry::filmstripKind, 229, 23100, 100, true },
        { "Buttons",      AssetRegistry::filmstripKind, 200, 905,   6,   false },
        { "Set",          AssetRegistry::imageKind,     132, 70,    0,   true },
    };
    for (const auto& e : images)
    {
        auto* asset = registry.findAsset (e.name);
        EXPECT_EQ (asset->kind, e.kind) << e.name;
        EXPECT_EQ (asset->image.getWidth(), e.width) << e.name;
        EXPECT_EQ (asset->image.getHeight(), e.height) << e.name;
        EXPECT_EQ (asset->frames, e.frames) << e.name;
        EXPECT_EQ (asset->vertical, e.vertical) << e.name;
    }

    // Only the smallest scale was decoded; the larger one waits until a zoom needs it and
    // decoding is allowed.
    auto* set = registry.findAsset ("Set");
    EXPECT_EQ (set->variants.size(), 1u);
    EXPECT_EQ (set->pendingVariants, (std::map<float, juce::String> { { 2.0f, "VyrButton_png" } }));
    // A request at 1.5 with decoding off falls back to the decoded 1x image, which is 132 pixels
    // wide. With decoding on, the 2x image is decoded, stored, and then served without further
    // decoding.
    EXPECT_EQ (set->getImageForScale (1.5f, false).getWidth(), 132);
    EXPECT_EQ (set->getImageForScale (1.5f, true).getWidth(), 200);
    EXPECT_EQ (set->variants.size(), 2u);
    EXPECT_EQ (set->getImageForScale (1.5f, false).getWidth(), 200);
}

// These resources all come from the embedded set meant for themes. Each named face and each named
// picture must load.
TEST (AssetsSection, AThemeCanNameTheFacesIconsAndPicturesMadeForThemes)
{
    AssetRegistry registry;
    Theme::Parsers::parseAssets (json (R"({
        "fonts": {
            "Thin": "Inter_18ptThinItalic_ttf",
            "Mono": "DMMonoMediumItalic_ttf",
            "Sans": "DMSansBold_ttf",
            "Nunito": "NunitoSansRegular_ttf",
            "Grotesk": "AkzidenzGroteskLight_otf" },
        "images": {
            "Play": { "type": "svg", "source": "IconPlay_svg" },
            "Machine": { "type": "svg", "source": "IconTapeMachine_svg" },
            "Reel": "TapeReel_png",
            "Shadow": "TapeReelShadow_png",
            "Frame": "BackgroundFrame05_png" } })"), registry);
    registry.createPendingAssets();

    EXPECT_EQ (registry.getTypefaceNames(), juce::StringArray ({ "Grotesk", "Mono", "Nunito", "Sans", "Thin" }));
    for (const auto& name : registry.getTypefaceNames())
        EXPECT_NE (registry.getTypeface (Theme::FontSpec (name, 12.0f, 0)), nullptr) << name;

    for (const char* icon : { "Play", "Machine" })
    {
        auto* asset = registry.findAsset (icon);
        ASSERT_NE (asset, nullptr) << icon;
        ASSERT_NE (asset->drawable, nullptr) << icon;
        EXPECT_FALSE (asset->drawable->getDrawableBounds().isEmpty()) << icon;
    }
    // Both bitmaps are square: 400 pixels for the reel and 404 for its shadow.
    for (const auto& [name, size] : { std::pair<const char*, int> { "Reel", 400 }, { "Shadow", 404 } })
    {
        auto* asset = registry.findAsset (name);
        ASSERT_NE (asset, nullptr) << name;
        EXPECT_EQ (asset->image.getBounds(), juce::Rectangle<int> (size, size)) << name;
    }
    ASSERT_NE (registry.findAsset ("Frame"), nullptr);
    EXPECT_EQ (registry.findAsset ("Frame")->image.getBounds(), juce::Rectangle<int> (132, 70));
}

namespace
{
    // Reads the "Threads:" line of Linux's /proc/self/status. substr(8) skips the eight characters
    // of the label, and stoi skips the whitespace after it. It returns 0 when the file or the line
    // is absent.
    int liveThreads()
    {
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("Threads:", 0) == 0)
                return std::stoi (line.substr (8));
        return 0;
    }
}

// 3000 tasks share 12 source resources. For example, i = 15 gives i % 12 = 3, which is padded to
// "VyrReels03_png".
TEST (AssetsSection, ImagesDecodeOnABoundedNumberOfThreads)
{
    // A theme may name thousands of images; one thread each exhausted a host's thread limit.
    // The peak is sampled while the images load: it may never pass the pool's size.
    std::vector<ImageLoadTask> tasks;
    for (int i = 0; i < 3000; ++i)
    {
        ImageLoadTask task;
        task.name = "Reel" + juce::String (i);
        task.source = "VyrReels" + juce::String (i % 12).paddedLeft ('0', 2) + "_png";
        tasks.push_back (task);
    }

    // The baseline is taken before the sampler starts, so the sampler's own thread shows up in
    // every later sample.
    const int before = liveThreads();
    std::atomic<bool> loading { true };
    std::atomic<int> peak { 0 };
    // Only this thread writes peak, so a plain load-then-store is enough. It samples as fast as it
    // can until loading is cleared.
    std::thread sampler ([&]
    {
        while (loading.load())
            peak = std::max (peak.load(), liveThreads());
    });

    AssetRegistry registry;
    // This call returns only once all tasks are done, as the count of 3000 names checked
    // afterwards relies on.
    Theme::Parsers::loadImagesParallel (tasks, registry);
    loading = false;
    sampler.join();

    EXPECT_EQ (registry.getAssetNames().size(), 3000);
    EXPECT_LE (peak.load() - before, Theme::Parsers::maxImageLoadThreads - 1 + 1) << "the sampler's own thread counts as one";
}

// If the store held a lock for the whole first decode, the second decode would block until the
// first decoder returned. The first decoder would then time out and set firstWaitedInVain.
TEST (DecodedImageStore, DecodesDifferentImagesAtOnce)
{
    // One decode must not hold the store while it runs: the second image here decodes (on
    // another thread) only while the first one's decoder is still waiting for it.
    const char first[] = "first", second[] = "second";
    std::atomic<bool> secondDone { false };
    std::atomic<bool> firstWaitedInVain { false };
    const auto image = [] { return juce::Image (juce::Image::ARGB, 2, 2, true); };

    auto* store = Theme::DecodedImageStore::getInstance();
    std::thread secondThread;
    std::thread firstThread ([&]
    {
        // sizeof includes the terminating null, so "first" is passed as 6 bytes. The two byte
        // buffers differ, so the store sees two distinct images.
        store->decode (first, (int) sizeof (first), [&] (const void*, size_t)
        {
            // secondThread is assigned inside the first decoder. It is joined only after
            // firstThread has ended, so it is joinable by then.
            secondThread = std::thread ([&]
            {
                store->decode (second, (int) sizeof (second), [&] (const void*, size_t) { return image(); });
                secondDone = true;
            });
            // The 30 second cap keeps a blocked store from hanging the test forever; the test
            // reports a failure instead.
            const auto giveUp = juce::Time::getMillisecondCounter() + 30000;
            while (! secondDone.load() && juce::Time::getMillisecondCounter() < giveUp)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            firstWaitedInVain = ! secondDone.load();
            return image();
        });
    });
    firstThread.join();
    secondThread.join();
    EXPECT_FALSE (firstWaitedInVain.load());
    EXPECT_TRUE (secondDone.load());
}
