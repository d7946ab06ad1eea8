/*
 * Builds one TextButton per float parameter styled "button", "toggle" or "switch" and keeps
 * buttons and parameters in step both ways. A momentary click sets its parameter to 1.0 and a
 * delayed callback returns it to 0.0 after momentaryHoldMs; a toggle or switch click writes 1.0 or
 * 0.0 through ToggleButtonListener. Changes from elsewhere reach parameterValueChanged, which only
 * sets a per-index atomic flag, and timerCallback drains those flags on the message thread.
 * createButtons has to run first, since layout, theme and lookup calls all walk the buttons vector
 * it fills. Theme placement is kept in each button's properties for layoutButtons to read.
 */
#include "ButtonManager.h"

#include "dsp-engine/DSPGraphProcessor.h"
#include "processor/FrameworkProcessor.h"
#include "theme/PanelManager.h"
#include "theme/ThemeComponentStyling.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int defaultWidth = 150;
    constexpr int defaultHeight = 30;
    constexpr int gridGap = 10;
    constexpr int gridColumns = 5;

    bool isButtonKind (const juce::String& kind)
    {
        return kind == "button" || kind == "toggle" || kind == "switch";
    }

    // The same two steps as setValueNotifyingHost: store the normalised value, then tell every
    // listener, which is how the host and this manager's own parameterValueChanged hear of it.
    void setWithHostNotification (juce::RangedAudioParameter& parameter, float normalisedValue)
    {
        parameter.setValue (normalisedValue);
        parameter.sendValueChangedMessageToListeners (normalisedValue);
    }

    // Numeric properties are stored as doubles and truncated here; a missing key gives the
    // fallback, e.g. no "themeWidth" gives defaultWidth.
    int intProperty (const juce::Component& c, const char* key, int fallback)
    {
        const auto* value = c.getProperties().getVarPointer (key);
        return value != nullptr ? (int) static_cast<double> (*value) : fallback;
    }
}

// Writes a toggle or switch button's new state to its parameter, looking the parameter up by ID on
// every click so only the ID is kept.
class ButtonManager::ToggleButtonListener : public juce::Button::Listener
{
public:
    ToggleButtonListener (ButtonManager& o, const juce::String& id) : owner (o), parameterID (id) {}

    void buttonClicked (juce::Button* button) override
    {
        if (auto* parameter = owner.findParameterByID (parameterID))
            setWithHostNotification (*parameter, button->getToggleState() ? 1.0f : 0.0f);
    }

    void buttonStateChanged (juce::Button*) override {}

    ButtonManager& owner;
    juce::String parameterID;
};

// alive is handed to pending release callbacks as a weak pointer, so one firing after destruction
// finds it gone or false and does nothing.
ButtonManager::ButtonManager (FrameworkProcessor& p)
    : processor (p), alive (std::make_shared<bool> (true))
{
}

ButtonManager::~ButtonManager()
{
    *alive = false;
    // alive is cleared before this so queued release callbacks return early; removing the
    // listeners next stops parameterValueChanged, which may run on the audio thread, from touching
    // tables about to be freed.
    stopTimer();
    for (auto* parameter : listenedParameters)
        parameter->removeListener (this);
    // A momentary parameter whose release is still pending would otherwise stay at 1.0.
    for (auto* parameter : heldMomentaryParameters)
        setWithHostNotification (*parameter, 0.0f);
    // Clearing the buttons here removes them before toggleListeners, which is declared later and
    // so destroyed first, so no button outlives the listener it points to.
    buttons.clear();
    alive.reset();
}

void ButtonManager::createButtons()
{
    auto& themeManager = Theme::ThemeManager::getInstance();
    const auto& parameters = processor.getParameters();

    for (auto* parameter : parameters)
    {
        // Only AudioParameterFloat parameters can become buttons; the style lookup then picks
        // which, and a parameter with no style gets an empty kind and is skipped.
        auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter);
        if (floatParameter == nullptr)
            continue;
        const auto parameterID = floatParameter->getParameterID();
        const auto kind = processor.findParameterStyle (parameterID).value_or (juce::String());
        if (! isButtonKind (kind))
            continue;

        const auto name = floatParameter->getName (256);
        auto button = std::make_unique<juce::TextButton> (name);
        button->setName (name);
        button->setButtonText (name);
        // These properties are how timerCallback, syncSliderToggles, reapplyTheme and the lookups
        // later learn a button's parameter and kind.
        auto& properties = button->getProperties();
        properties.set ("parameterName", name);
        properties.set ("parameterID", parameterID);
        properties.set ("parameterType", kind);

        // Momentary buttons neither toggle nor get theme placement, so layoutButtons always puts
        // them in the grid.
        if (kind == "button")
        {
            button->onClick = [this, parameterID]
            {
                if (auto* target = findParameterByID (parameterID))
                    pressMomentary (*target);
            };
        }
        else
        {
            const auto themeID = themeIDFor (parameterID);
            properties.set ("themeLookupID", themeID);
            const auto definition = themeManager.getButtonDefinition (themeID);
            // Position is stored only when both coordinates exist; otherwise the button falls back
            // to the grid.
            if (definition.x.has_value() && definition.y.has_value())
            {
                properties.set ("themeX", (double) *definition.x);
                properties.set ("themeY", (double) *definition.y);
            }
            if (definition.width.has_value())
                properties.set ("themeWidth", (double) *definition.width);
            if (definition.height.has_value())
                properties.set ("themeHeight", (double) *definition.height);
            if (definition.panel.has_value())
                properties.set ("themePanel", *definition.panel);
            Theme::applyButtonTheme (button.get(), themeID);

            button->setClickingTogglesState (true);
            // The starting state is copied from the parameter without notification, so creating
            // the button writes nothing back.
            button->setToggleState (floatParameter->get() > 0.5f, juce::dontSendNotification);
            // toggleListeners owns the listener; the button only holds its pointer.
            toggleListeners.push_back (std::make_unique<ToggleButtonListener> (*this, parameterID));
            button->addListener (toggleListeners.back().get());
        }

        buttons.push_back (std::move (button));
        // buttons and buttonParameters grow together, so index i names the same button in both.
        buttonParameters.push_back (floatParameter);
    }

    buttonIndexByParameter.clear();
    // Maps each button's processor parameter index to its button index by pointer comparison, e.g.
    // if parameter index 2 made the first button the map holds 2 to 0.
    for (size_t i = 0; i < buttonParameters.size(); ++i)
        for (int index = 0; index < parameters.size(); ++index)
            if (parameters[index] == buttonParameters[i])
            {
                buttonIndexByParameter[index] = i;
                break;
            }

    // The table the listener reads is complete before the first listener is added, and never
    // changes afterwards, so the audio thread only indexes it.
    roleByParameterIndex.assign ((size_t) parameters.size(), noButton);
    // make_unique of an array value-initialises, so every flag starts false.
    changedByParameterIndex = std::make_unique<std::atomic<bool>[]> ((size_t) parameters.size());
    bool anyRole = false;
    for (int index = 0; index < parameters.size(); ++index)
    {
        // A role is a button index, sliderToggle for a float parameter styled "sliderToggle", or
        // noButton; non-negative roles let timerCallback index buttons directly.
        if (const auto it = buttonIndexByParameter.find (index); it != buttonIndexByParameter.end())
            roleByParameterIndex[(size_t) index] = (int) it->second;
        else if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[index]))
            if (processor.findParameterStyle (floatParameter->getParameterID()) == juce::String ("sliderToggle"))
                roleByParameterIndex[(size_t) index] = sliderToggle;
        anyRole = anyRole || roleByParameterIndex[(size_t) index] != noButton;
    }

    // Every parameter is listened to, not just those with a role; parameterValueChanged drops the
    // rest through their noButton entry.
    for (auto* parameter : parameters)
    {
        parameter->addListener (this);
        listenedParameters.push_back (parameter);
    }

    // With no role the timer never starts, since no flag could ever be set.
    if (anyRole)
        startTimer (followIntervalMs);
}

// Recording the parameter as held lets the destructor release it if the manager goes first; a
// second press within the hold adds a second entry and a second release.
void ButtonManager::pressMomentary (juce::RangedAudioParameter& parameter)
{
    setWithHostNotification (parameter, 1.0f);
    heldMomentaryParameters.push_back (&parameter);
    scheduleRelease (&parameter, juce::Time::getMillisecondCounterHiRes() + momentaryHoldMs);
}

void ButtonManager::scheduleRelease (juce::RangedAudioParameter* held, double releaseAtMs)
{
    // JUCE's timers may fire a little early, so the release waits again until the full hold
    // has passed.
    const int delay = juce::jmax (1, (int) std::ceil (releaseAtMs - juce::Time::getMillisecondCounterHiRes()));
    // The delay rounds the remaining time up and is at least 1 ms, e.g. 49.2 ms left gives 50; the
    // weak alive pointer, not this, decides whether the callback may still touch the manager.
    juce::Timer::callAfterDelay (delay, [this, held, releaseAtMs, weakAlive = std::weak_ptr<bool> (alive)]
    {
        const auto flag = weakAlive.lock();
        if (flag == nullptr || ! *flag)
            return;
        if (juce::Time::getMillisecondCounterHiRes() < releaseAtMs)
        {
            scheduleRelease (held, releaseAtMs);
            return;
        }
        // Only the first matching entry is removed, so a parameter pressed twice stays held until
        // its second release.
        const auto it = std::find (heldMomentaryParameters.begin(), heldMomentaryParameters.end(), held);
        if (it != heldMomentaryParameters.end())
            heldMomentaryParameters.erase (it);
        setWithHostNotification (*held, 0.0f);
    });
}

// May run on the audio thread: checks the index against the fixed table and sets one flag, nothing
// more; the value is ignored because timerCallback reads the parameter itself.
void ButtonManager::parameterValueChanged (int parameterIndex, float)
{
    if (parameterIndex < 0 || (size_t) parameterIndex >= roleByParameterIndex.size())
        return;
    if (roleByParameterIndex[(size_t) parameterIndex] != noButton)
        changedByParameterIndex[(size_t) parameterIndex].store (true, std::memory_order_release);
}

void ButtonManager::timerCallback()
{
    const auto& parameters = processor.getParameters();
    for (size_t index = 0; index < roleByParameterIndex.size(); ++index)
    {
        const int role = roleByParameterIndex[index];
        // exchange clears the flag while reading it, so a change arriving after this sets it again
        // for the next tick, and several changes between ticks collapse into one update with the
        // latest value.
        if (role == noButton || ! changedByParameterIndex[index].exchange (false, std::memory_order_acquire))
            continue;

        // getValue is normalised, so above 0.5 means on whatever the parameter's range.
        const bool on = parameters[(int) index]->getValue() > 0.5f;
        // Slider toggles have no button and only feed the switch-children pass.
        if (role == sliderToggle)
        {
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) index]))
                runSwitchChildrenPass (ranged->getParameterID(), on);
            continue;
        }

        auto* button = buttons[(size_t) role].get();
        if (button == nullptr)
            continue;
        // Set without notification so ToggleButtonListener isn't called and the value isn't
        // written back; momentary buttons stop here with no switch-children pass.
        button->setToggleState (on, juce::dontSendNotification);
        const auto type = button->getProperties()["parameterType"].toString();
        if (type == "toggle" || type == "switch")
            runSwitchChildrenPass (button->getProperties()["parameterID"].toString(), on);
    }
}

void ButtonManager::syncSliderToggles()
{
    if (sliderManager == nullptr)
        return;
    // Only "toggle" buttons are visited here; "switch" buttons reach the pass only through
    // timerCallback.
    for (auto& button : buttons)
        if (button != nullptr && button->getProperties()["parameterType"].toString() == "toggle")
            runSwitchChildrenPass (button->getProperties()["parameterID"].toString(), button->getToggleState());
    for (auto* parameter : processor.getParameters())
        if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            if (processor.findParameterStyle (floatParameter->getParameterID()) == juce::String ("sliderToggle"))
                runSwitchChildrenPass (floatParameter->getParameterID(), floatParameter->get() > 0.5f);
}

void ButtonManager::runSwitchChildrenPass (const juce::String& parameterID, bool)
{
    // Finds the switch node the parameter drives and its off and on children. Nothing visible
    // follows from it yet: the sliders of the two children stay as they are.
    if (sliderManager == nullptr)
        return;
    auto* graph = dynamic_cast<DSPGraphProcessor*> (processor.getDSPProcessor());
    if (graph == nullptr)
        return;
    const auto themeID = themeIDFor (parameterID);
    for (const auto& info : graph->getSwitchChildrenInfo())
        if (juce::String (info.switchName) == themeID && info.childInstanceNames.size() >= 2)
            return;
}

juce::String ButtonManager::themeIDFor (const juce::String& parameterID) const
{
    // The parameter's metadata is its theme lookup ID when present, otherwise the parameter ID
    // itself.
    return processor.findParameterMetadata (parameterID).value_or (parameterID);
}

void ButtonManager::layoutButtons (juce::Rectangle<int> contentArea)
{
    std::vector<juce::TextButton*> grid;
    for (auto& button : buttons)
    {
        if (button == nullptr)
            continue;
        const auto& properties = button->getProperties();
        // Buttons flagged as moved into a collapsible panel keep whatever bounds they already
        // have.
        if ((bool) properties["themeReparentedToCollapsiblePanel"])
            continue;
        if (! (properties.contains ("themeX") && properties.contains ("themeY")))
        {
            grid.push_back (button.get());
            continue;
        }

        // A panel the panel manager can't resolve leaves the button placed relative to the whole
        // content area.
        auto area = contentArea;
        if (panelManager != nullptr && properties.contains ("themePanel"))
            if (const auto panelArea = panelManager->getPanelContentArea (properties["themePanel"].toString(), contentArea))
                area = *panelArea;
        button->setBounds (area.getX() + intProperty (*button, "themeX", 0),
                           area.getY() + intProperty (*button, "themeY", 0),
                           intProperty (*button, "themeWidth", defaultWidth),
                           intProperty (*button, "themeHeight", defaultHeight));
    }

    if (grid.empty())
        return;
    // Each grid cell uses the button's own size; e.g. seven default-size buttons give five
    // columns, and the sixth (i 5) lands at column 0, row 1, offset (0, 40) from the content
    // origin.
    const int columns = juce::jmin ((int) grid.size(), gridColumns);
    for (size_t i = 0; i < grid.size(); ++i)
    {
        const int col = (int) i % columns;
        const int row = (int) i / columns;
        const int width = intProperty (*grid[i], "themeWidth", defaultWidth);
        const int height = intProperty (*grid[i], "themeHeight", defaultHeight);
        grid[i]->setBounds (contentArea.getX() + col * (width + gridGap),
                            contentArea.getY() + row * (height + gridGap), width, height);
    }
}

void ButtonManager::reapplyTheme()
{
    auto& themeManager = Theme::ThemeManager::getInstance();
    for (auto& button : buttons)
    {
        // Only "toggle" buttons are re-placed; switch and momentary buttons keep what
        // createButtons stored.
        if (button == nullptr || button->getProperties()["parameterType"].toString() != "toggle")
            continue;
        const auto themeID = themeIDFor (button->getProperties()["parameterID"].toString());
        if (themeID.isNotEmpty())
            placeButton (button.get(), themeID, themeManager);
    }
}

void ButtonManager::refreshButtonColours()
{
    for (auto& button : buttons)
    {
        // Only "toggle" buttons get their colours re-read, as in reapplyTheme.
        if (button == nullptr || button->getProperties()["parameterType"].toString() != "toggle")
            continue;
        const auto themeID = themeIDFor (button->getProperties()["parameterID"].toString());
        if (themeID.isNotEmpty())
            Theme::applyButtonColours (button.get(), themeID);
    }
}

// Unlike createButtons, absent coordinates or panel are removed, sending the button to the grid or
// the whole content area; absent width or height keeps the previous value.
void ButtonManager::placeButton (juce::Component* button, const juce::String& themeLookupID, Theme::ThemeManager& themeManager)
{
    if (button == nullptr)
        return;
    const auto definition = themeManager.getButtonDefinition (themeLookupID);
    auto& properties = button->getProperties();
    if (definition.x.has_value() && definition.y.has_value())
    {
        properties.set ("themeX", (double) *definition.x);
        properties.set ("themeY", (double) *definition.y);
    }
    else
    {
        properties.remove ("themeX");
        properties.remove ("themeY");
    }
    if (definition.width.has_value())
        properties.set ("themeWidth", (double) *definition.width);
    if (definition.height.has_value())
        properties.set ("themeHeight", (double) *definition.height);
    if (definition.panel.has_value())
        properties.set ("themePanel", *definition.panel);
    else
        properties.remove ("themePanel");
    Theme::applyButtonTheme (button, themeLookupID);
}

juce::Button* ButtonManager::findButtonByThemeLookupID (const juce::String& themeLookupID) const
{
    // First match wins; momentary buttons never get a themeLookupID property.
    for (const auto& button : buttons)
        if (button != nullptr && button->getProperties()["themeLookupID"].toString() == themeLookupID)
            return button.get();
    return nullptr;
}

juce::RangedAudioParameter* ButtonManager::findParameterByID (const juce::String& parameterID) const
{
    // Walks all parameters on each call comparing IDs; non-ranged ones are skipped, and an unknown
    // ID gives nullptr, on which the click handlers do nothing.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == parameterID)
                return ranged;
    return nullptr;
}
