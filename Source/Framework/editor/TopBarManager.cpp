/*
 * Builds, adds and lays out the editor's top bar. It holds undo, redo and settings icon buttons, a
 * preset bar, an oversampling control, an optional corner button, a logo or product-name label,
 * and optional auto-gain and A/B compare controls. createComponents must run before
 * addComponentsTo, layoutComponents and setPresetCallbacks, which skip members left null. Sizes
 * and spacing come from the theme's top bar section, with fixed fallbacks. The icon buttons share
 * the TopBarButtonLookAndFeel, which keeps each button's icon until the destructor removes it.
 */
#include "TopBarManager.h"

#include "Product/ProductIdentity.h"
#include "dsp-engine/DSPGraphProcessor.h"
#include "processor/FrameworkProcessor.h"
#include "theme/ThemeAccessors.h"
#include "theme/ThemeManager.h"

namespace
{
    const Theme::TopBarTheme& topBarTheme() { return Theme::ThemeManager::getInstance().topBar; }

    // Float theme values are truncated toward zero: 36.7 gives 36.
    int themeInt (const std::optional<float>& value, int fallback) { return value.has_value() ? (int) *value : fallback; }
    int themeInt (const std::optional<int>& value, int fallback) { return value.value_or (fallback); }
}

TopBarManager::TopBarManager (FrameworkProcessor& p, PresetButtonLookAndFeel& presetLookAndFeel,
                              TopBarButtonLookAndFeel& buttonLookAndFeel, ABCompareManager* compareManager)
    : processor (p), presetButtonLookAndFeel (&presetLookAndFeel), topBarButtonLookAndFeel (&buttonLookAndFeel),
      abCompareManager (compareManager)
{
}

TopBarManager::~TopBarManager()
{
    // The look-and-feel outlives these buttons; it must not keep their addresses.
    for (auto* button : { undoButton.get(), redoButton.get(), settingsButton.get() })
        topBarButtonLookAndFeel->removeButtonIcon (button);
}

juce::Path TopBarManager::makeUndoIcon()
{
    // The path is parsed again on each call; makeIconButton hands it to the look-and-feel, which
    // stores its own copy.
    return juce::Drawable::parseSVGPath (
        "M4.53635 2.52879L1.88323 0L0 7.76917L7.66991 5.51551L5.60702 3.54929C7.71465 2.63862 10.2548 3.04438 11.977 4.76659"
        "C14.23 7.01964 14.2301 10.6725 11.977 12.9256C9.72396 15.1786 6.07105 15.1786 3.81801 12.9256"
        "C3.54764 12.6552 3.10929 12.6552 2.83893 12.9256C2.56856 13.196 2.56856 13.6343 2.83893 13.9047"
        "C5.6327 16.6984 10.1623 16.6984 12.9561 13.9047C15.7499 11.1109 15.7499 6.58128 12.9561 3.78751"
        "C10.6765 1.50795 7.24132 1.08838 4.53635 2.52879Z");
}

juce::Path TopBarManager::makeRedoIcon()
{
    return juce::Drawable::parseSVGPath (
        "M10.5151 2.52879L13.1682 0L15.0514 7.76917L7.38151 5.51551L9.44439 3.54929C7.33676 2.63862 4.79662 3.04438 3.07441 4.76659"
        "C0.821368 7.01964 0.821365 10.6725 3.07441 12.9256C5.32745 15.1786 8.98036 15.1786 11.2334 12.9256"
        "C11.5038 12.6552 11.9421 12.6552 12.2125 12.9256C12.4829 13.196 12.4829 13.6343 12.2125 13.9047"
        "C9.41871 16.6984 4.8891 16.6984 2.09533 13.9047C-0.698447 11.1109 -0.69844 6.58128 2.09533 3.78751"
        "C4.37489 1.50795 7.81009 1.08838 10.5151 2.52879Z");
}

juce::Path TopBarManager::makeSettingsIcon()
{
    // A gear of eight teeth on a 21 x 21 box, with a round hole in its middle.
    constexpr int teeth = 8;
    // root is the radius where the teeth meet. at() measures angles clockwise from the top: radius
    // 10.5 at angle 0 gives (10.5, 0), the middle of the top edge.
    constexpr float centre = 10.5f, outer = 10.5f, root = 7.6f, hole = 3.2f;
    const float step = juce::MathConstants<float>::twoPi / (float) teeth;
    const auto at = [] (float radius, float angle)
    {
        return juce::Point<float> (centre + radius * std::sin (angle), centre - radius * std::cos (angle));
    };

    juce::Array<juce::Point<float>> outline;
    for (int i = 0; i < teeth; ++i)
    {
        const float a = (float) i * step;
        // Five points per tooth, with step = 45 degrees: the valley midpoint on the root circle, a
        // flank at -12.15 degrees, the tip from -7.65 to +7.65 degrees on the outer circle, and a
        // flank at +12.15. The next tooth's first point closes the valley.
        outline.addArray ({ at (root, a - step * 0.5f), at (root, a - step * 0.27f), at (outer, a - step * 0.17f),
                            at (outer, a + step * 0.17f), at (root, a + step * 0.27f) });
    }
    juce::Array<juce::Point<float>> holeOutline;
    // The hole runs against the outline, so the non-zero fill leaves it empty.
    for (int i = 0; i < 24; ++i)
        holeOutline.add (at (hole, -juce::MathConstants<float>::twoPi * (float) i / 24.0f));

    juce::Path gear;
    for (const auto* polygon : { &outline, &holeOutline })
    {
        // Each polygon becomes its own closed subpath, starting at its first point.
        gear.startNewSubPath (polygon->getFirst());
        for (int i = 1; i < polygon->size(); ++i)
            gear.lineTo ((*polygon)[i]);
        gear.closeSubPath();
    }
    return gear;
}

std::unique_ptr<juce::TextButton> TopBarManager::makeIconButton (const juce::String& name, const juce::Path& icon)
{
    auto button = std::make_unique<juce::TextButton>();
    button->setName (name);
    button->setLookAndFeel (topBarButtonLookAndFeel);
    topBarButtonLookAndFeel->setButtonIcon (button.get(), icon);
    return button;
}

void TopBarManager::createComponents()
{
    undoIcon = makeUndoIcon();
    undoButton = makeIconButton ("undoButton", undoIcon);
    undoButton->setTooltip ("Undo");
    // Refreshes both buttons at once, since an undo changes what can be undone and redone.
    undoButton->onClick = [this]
    {
        processor.getUndoManager().undo();
        updateUndoRedoButtons();
    };

    redoIcon = makeRedoIcon();
    redoButton = makeIconButton ("redoButton", redoIcon);
    redoButton->setTooltip ("Redo");
    redoButton->onClick = [this]
    {
        processor.getUndoManager().redo();
        updateUndoRedoButtons();
    };

    settingsIcon = makeSettingsIcon();
    settingsButton = makeIconButton ("settingsButton", settingsIcon);
    settingsButton->setTooltip ("Settings");

    // Without a preset manager, the bar has no preset bar and setPresetCallbacks does nothing.
    if (auto* presets = processor.getPresetManager())
        presetBar = std::make_unique<PresetBar> (*presets, *presetButtonLookAndFeel, *topBarButtonLookAndFeel);

    oversamplingControl = std::make_unique<OversamplingControl> (processor.getOversamplingParameter(), *presetButtonLookAndFeel,
                                                                 *topBarButtonLookAndFeel,
                                                                 [&p = processor] { return p.getSampleRate(); });

    createCorner();
    createLogoOrName();

    // Auto-gain appears only when the DSP processor is a DSPGraphProcessor that has a LUFS
    // auto-gain stage.
    auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
    if (graph != nullptr && graph->lufsAutoGainDSP != nullptr)
        autoGainControl = std::make_unique<AutoGainControl> (graph, processor.getManualGainParameter(), processor.getAutoGainParameter(),
                                                             processor.getAutoGainSpeedParameter(), *presetButtonLookAndFeel,
                                                             *topBarButtonLookAndFeel);
    if (abCompareManager != nullptr)
        abCompareControl = std::make_unique<ABCompareControl> (*abCompareManager, *presetButtonLookAndFeel, *topBarButtonLookAndFeel);

    // Sets the starting enabled state from the undo manager's history.
    updateUndoRedoButtons();
}

void TopBarManager::createCorner()
{
    const auto& theme = topBarTheme();
    // No corner image named, or a name the theme's assets do not hold, means no corner button.
    if (! theme.cornerImage.has_value() || theme.cornerImage->name.isEmpty())
        return;
    auto* asset = Theme::ThemeManager::getInstance().assets.findAsset (theme.cornerImage->name);
    if (asset == nullptr)
        return;

    // A vector asset wins over a raster one. At most one of the two corner members is set, and
    // getCornerButton returns whichever exists.
    if (asset->drawable != nullptr)
    {
        cornerButton = std::make_unique<juce::DrawableButton> ("cornerButton", juce::DrawableButton::ImageFitted);
        cornerButton->setImages (asset->drawable.get());
    }
    else if (asset->image.isValid())
    {
        cornerImageButton = std::make_unique<juce::ImageButton> ("cornerButton");
        // The overlay colours are transparent when the button is normal, 10% white when it is
        // hovered and 20% white when it is pressed.
        cornerImageButton->setImages (false, true, true,
                                      asset->image, 1.0f, juce::Colours::transparentBlack,
                                      asset->image, 1.0f, juce::Colours::white.withAlpha (0.1f),
                                      asset->image, 1.0f, juce::Colours::white.withAlpha (0.2f));
    }
    if (auto* corner = getCornerButton())
        corner->setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void TopBarManager::createLogoOrName()
{
    const auto& theme = topBarTheme();
    if (theme.logoImage.has_value() && theme.logoImage->name.isNotEmpty())
    {
        if (auto* asset = Theme::ThemeManager::getInstance().assets.findAsset (theme.logoImage->name))
        {
            if (asset->drawable != nullptr)
            {
                logoButton = std::make_unique<juce::DrawableButton> ("logoImage", juce::DrawableButton::ImageFitted);
                logoButton->setImages (asset->drawable.get());
                // The logo ignores clicks, so they reach the components beneath it.
                logoButton->setInterceptsMouseClicks (false, false);
                logoButton->setMouseCursor (juce::MouseCursor::NormalCursor);
            }
            else if (asset->image.isValid())
            {
                logoImage = std::make_unique<juce::ImageComponent> ("logoImage");
                logoImage->setImage (asset->image, juce::RectanglePlacement::centred);
            }
        }
        // A theme that names a logo never shows the product name, even when the logo is missing.
        return;
    }

    pluginNameLabel = std::make_unique<juce::Label> ("pluginName");
    pluginNameLabel->setJustificationType (juce::Justification::centredLeft);
    // A scale of 1 keeps the name from being squeezed to fit; it is truncated instead.
    pluginNameLabel->setMinimumHorizontalScale (1.0f);
    pluginNameLabel->setInterceptsMouseClicks (false, false);
    applyPluginNameStyle();
}

void TopBarManager::applyPluginNameStyle()
{
    if (pluginNameLabel == nullptr)
        return;
    const auto& theme = topBarTheme();
    const juce::String name (ProductIdentity::pluginName);
    // Upper case only when the theme asks for it; the default is the name as spelled.
    pluginNameLabel->setText (theme.pluginNameUppercase.value_or (false) ? name.toUpperCase() : name, juce::dontSendNotification);
    pluginNameLabel->setFont (Theme::getPluginNameFont());
    pluginNameLabel->setColour (juce::Label::textColourId,
                                Theme::ThemeManager::getInstance().resolveColour (theme.pluginNameColor, juce::Colours::white));
}

juce::Button* TopBarManager::getCornerButton() const
{
    if (cornerButton != nullptr)
        return cornerButton.get();
    return cornerImageButton.get();
}

void TopBarManager::addComponentsTo (juce::Component& content)
{
    // Only one of the three exists after createLogoOrName, but the order also settles which one is
    // chosen.
    juce::Component* logoOrName = logoButton != nullptr ? static_cast<juce::Component*> (logoButton.get())
                                 : logoImage != nullptr ? static_cast<juce::Component*> (logoImage.get())
                                                        : static_cast<juce::Component*> (pluginNameLabel.get());
    // Null entries are skipped. Components added later lie above earlier ones.
    for (auto* component : { static_cast<juce::Component*> (undoButton.get()), static_cast<juce::Component*> (redoButton.get()),
                             static_cast<juce::Component*> (settingsButton.get()),
                             static_cast<juce::Component*> (presetBar.get()), static_cast<juce::Component*> (oversamplingControl.get()),
                             static_cast<juce::Component*> (getCornerButton()), logoOrName,
                             static_cast<juce::Component*> (autoGainControl.get()), static_cast<juce::Component*> (abCompareControl.get()) })
        if (component != nullptr)
            content.addAndMakeVisible (component);
}

void TopBarManager::layoutComponents (juce::Rectangle<int> area, int width)
{
    const auto& theme = topBarTheme();
    const int paddingLeft = themeInt (theme.paddingLeft, 10);
    const int paddingRight = themeInt (theme.paddingRight, 10);
    const int buttonSize = themeInt (theme.buttonSize, 36);
    const int spacing = themeInt (theme.buttonSpacing, 5);

    int x = paddingLeft + area.getX();
    if (auto* corner = getCornerButton())
    {
        // The corner sits in the editor's corner, whatever the area's origin.
        corner->setBounds (0, 0, themeInt (theme.cornerImageWidth, 40), themeInt (theme.cornerImageHeight, 40));
        // With a corner, the row starts after it and ignores the area's x: a padding of 10 and a
        // 40-pixel corner give x = 50.
        x = paddingLeft + corner->getWidth();
    }

    juce::Component* logo = logoButton != nullptr ? static_cast<juce::Component*> (logoButton.get()) : logoImage.get();
    if (logo != nullptr)
    {
        const int logoHeight = themeInt (theme.logoImageHeight, 40);
        logo->setBounds (x, area.getY() + (area.getHeight() - logoHeight) / 2, themeInt (theme.logoImageWidth, 200), logoHeight);
    }
    else if (pluginNameLabel != nullptr)
    {
        const int h = (int) (pluginNameLabel->getFont().getHeight() * 1.5f);
        // The name ends where a field of "pluginNameWidth" starting at the left padding would end.
        const int w = themeInt (theme.pluginNameWidth, 200) + area.getX() + paddingLeft - x;
        pluginNameLabel->setBounds (x, area.getY() + (area.getHeight() - h) / 2, juce::jmax (0, w), h);
    }

    if (presetBar != nullptr)
    {
        const int w = themeInt (theme.presetBarWidth, 301);
        // Centred by default: a width of 800 and a 301-pixel bar give 400 - 150 = 250.
        const int presetX = theme.presetBarXOffset.has_value() ? *theme.presetBarXOffset : width / 2 - w / 2;
        // The preset bar is 4 pixels taller than the buttons and centred in the same way.
        presetBar->setBounds (presetX, area.getY() + (area.getHeight() - buttonSize - 4) / 2, w, buttonSize + 4);
    }

    // The right-hand row, from the right edge leftwards.
    int right = width - paddingRight;
    const int y = area.getY() + (area.getHeight() - buttonSize) / 2;
    const auto place = [&] (juce::Component* component, int componentWidth)
    {
        if (component == nullptr)
            return;
        component->setBounds (right - componentWidth, y, componentWidth, buttonSize);
        right -= componentWidth + spacing;
    };
    // Each call takes space leftwards from right, and a missing component takes none. Width 800,
    // padding 10, size 36 and spacing 5 put settings at 754, A/B at 713, oversampling at 649,
    // auto-gain at 571, redo at 530 and undo at 489.
    place (settingsButton.get(), buttonSize);
    place (abCompareControl.get(), buttonSize);
    place (oversamplingControl.get(), 59);
    place (autoGainControl.get(), 78);
    place (redoButton.get(), buttonSize);
    place (undoButton.get(), buttonSize);
}

void TopBarManager::setPresetCallbacks (std::function<void()> showPresetMenu, std::function<void()> showPresetFunctionsMenu,
                                        ErrorCallback onError)
{
    // Without a preset bar the callbacks are dropped.
    if (presetBar == nullptr)
        return;
    presetBar->onShowPresetMenu = std::move (showPresetMenu);
    presetBar->onShowPresetFunctionsMenu = std::move (showPresetFunctionsMenu);
    presetBar->onPresetLoadError = std::move (onError);
}

// Called after each undo or redo click and at the end of createComponents.
void TopBarManager::updateUndoRedoButtons()
{
    auto& undoManager = processor.getUndoManager();
    if (undoButton != nullptr)
        undoButton->setEnabled (undoManager.canUndo());
    if (redoButton != nullptr)
        redoButton->setEnabled (undoManager.canRedo());
}
