// The built-in looks by name, in their fixed order, and the clean-up of what they keep per
// component. Looks built elsewhere join the table at their marked slots.

#include "LookAndFeelRegistry.h"

#include "CompactBarSliderLookAndFeel.h"
#include "FilmstripButtonLookAndFeel.h"
#include "FilmstripKnobLookAndFeel.h"
#include "FilmstripMeterLookAndFeel.h"
#include "MeterLookAndFeel.h"
#include "OpacitySliderLookAndFeel.h"
#include "PanelLinkButtonLookAndFeel.h"
#include "SimpleMeterLookAndFeel.h"
#include "ThemedComboBoxLookAndFeel.h"
#include "VyrDropdownLookAndFeel.h"
#include "VyrHorizontalSliderLookAndFeel.h"
#include "VyrHorizontalSliderNarrowLookAndFeel.h"
#include "VyrMeterLookAndFeel.h"
#include "VyrTextSliderLookAndFeel.h"
#include "VyrTextToggleLookAndFeel.h"
#include "VyrWidthSliderLookAndFeel.h"

namespace Theme
{
    // Each built-in look is created here and handed to the registration callback, which takes
    // ownership, under the theme name used to select it.
    void registerBuiltInLookAndFeels (LookAndFeelRegistry::Registration registration)
    {
        // The lambda takes and returns ownership, so a look can get its font size inline before it
        // is registered. The compact bar gets 15 and the Vyr text looks get 12; the others keep
        // their own defaults.
        const auto withFontSize = [] (std::unique_ptr<ThemedLookAndFeel> lookAndFeel, float height)
        {
            lookAndFeel->setFontSize (height);
            return lookAndFeel;
        };

        registration ("CompactBarSlider", withFontSize (std::make_unique<CompactBarSliderLookAndFeel>(), 15.0f));
        registration ("FilmstripButton", std::make_unique<FilmstripButtonLookAndFeel>());
        registration ("FilmstripKnob", std::make_unique<FilmstripKnobLookAndFeel>());
        registration ("FilmstripMeter", makeFilmstripMeterLookAndFeel());
        registration ("Meter", std::make_unique<MeterLookAndFeel>());
        registration ("OpacitySlider", makeOpacitySliderLookAndFeel());
        registration ("PanelLinkButton", makePanelLinkButtonLookAndFeel());
        registration ("SimpleMeter", std::make_unique<SimpleMeterLookAndFeel>());
        registration ("ThemedComboBox", std::make_unique<ThemedComboBoxLookAndFeel>());
        registration ("VyrDropdown", withFontSize (std::make_unique<VyrDropdownLookAndFeel>(), 12.0f));
        registration ("VyrHorizontalSlider", std::make_unique<VyrHorizontalSliderLookAndFeel>());
        registration ("VyrHorizontalSliderNarrow", std::make_unique<VyrHorizontalSliderNarrowLookAndFeel>());
        registration ("VyrMeter", std::make_unique<VyrMeterLookAndFeel>());
        registration ("VyrTextSlider", withFontSize (std::make_unique<VyrTextSliderLookAndFeel>(), 12.0f));
        registration ("VyrTextToggle", withFontSize (std::make_unique<VyrTextToggleLookAndFeel>(), 12.0f));
        registration ("VyrWidthSlider", std::make_unique<VyrWidthSliderLookAndFeel>());
    }
}

// Takes the closing editor's top-level component. The listener registries and the filmstrip knob
// and opacity caches are passed that root. The style caches below are emptied whole, whatever
// editorRoot is.
void clearLookAndFeelCaches (const juce::Component* editorRoot)
{
    // The listener registries are shared by every open editor: only this editor's go.
    FilmstripButtonLookAndFeel::buttonRegistry().clearWithin (editorRoot);
    FilmstripKnobLookAndFeel::clearCaches (editorRoot);
    OpacitySliderLookAndFeel::clearCaches (editorRoot);

    // 4. The product looks' per-slider style caches.
    VyrDropdownLookAndFeel::styleCache().clear();
    VyrHorizontalSliderLookAndFeel::styleCache().clear();
    VyrTextSliderLookAndFeel::styleCache().clear();
    VyrTextToggleLookAndFeel::styleCache().clear();
}
