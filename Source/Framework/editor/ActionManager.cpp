/*
 * Keeps a table of actions parsed from JSON, keyed by id, and binds them to components as the
 * components register. loadActions drops any action without an id, handler or component id, and
 * any whose handler is not registered or rejects its params, so handlers must be registered first.
 * It does not rebind components that are already registered. Bound callbacks hold a copy of the
 * definition and a weak reference, and each run goes through runAction, which passes the params,
 * context and hostComponent to the named handler's execute.
 */
#include "ActionManager.h"

namespace Actions
{
    namespace
    {
        /** Runs an action through whatever handler of its name the manager holds at that moment. */
        void runBound (const juce::WeakReference<ActionManager>& manager, const ActionDefinition& action,
                       const ActionContext& context)
        {
            // A null reference means the manager is gone, so the callback does nothing.
            if (auto* target = manager.get())
                target->runAction (action, context);
        }

        ActionContext contextFor (const ActionDefinition& action, TriggerEvent event, float value)
        {
            // Every field other than these three keeps its default.
            ActionContext context;
            context.componentId = action.componentId;
            context.eventType = event;
            context.value = value;
            return context;
        }
    }

    ActionManager::~ActionManager()
    {
        // Handlers release what they created (images, links, about box) before the rest goes.
        handlers.clear();
    }

    void ActionManager::loadActions (const juce::var& file)
    {
        // Cleared before anything else, so a file that is not an object leaves the table empty,
        // not as it was.
        actions.clear();
        auto* object = file.getDynamicObject();
        if (object == nullptr)
            return;

        for (const auto& property : object->getProperties())
        {
            auto action = parseActionDefinition (property.name.toString(), property.value);
            // An action whose value was not an object, or whose trigger was not one, has an empty
            // handler or component id and is dropped here.
            if (action.id.isEmpty() || action.handler.isEmpty() || action.componentId.isEmpty())
                continue;
            const auto handler = handlers.find (action.handler);
            if (handler == handlers.end() || handler->second == nullptr || ! handler->second->validateParams (action.params))
                continue;
            // A later definition with the same id replaces the earlier one.
            actions[action.id] = std::move (action);
        }
    }

    ActionDefinition ActionManager::parseActionDefinition (const juce::String& id, const juce::var& value) const
    {
        ActionDefinition action;
        action.id = id;
        // Only the id is set then, and loadActions rejects the action because its handler is
        // empty.
        if (! value.isObject())
            return action;

        action.handler = value.getProperty ("handler", {}).toString();
        const auto trigger = value.getProperty ("trigger", {});
        if (trigger.isObject())
        {
            action.componentId = trigger.getProperty ("componentId", {}).toString();
            // A trigger without an event is read as onClick.
            action.event = parseTriggerEvent (trigger.getProperty ("event", "onClick").toString());
            action.condition = trigger.getProperty ("condition", {}).toString();
        }
        action.params = value.getProperty ("params", {});
        return action;
    }

    void ActionManager::registerComponent (const juce::String& id, juce::Component* component)
    {
        if (component == nullptr)
            return;
        // Registering the same id again replaces the stored pointer and binds the actions once
        // more.
        components[id] = component;

        // A copy: an "onComponentReady" handler may load actions or register components.
        std::vector<ActionDefinition> named;
        for (const auto& [actionId, action] : actions)
            if (action.componentId == id)
                named.push_back (action);
        for (const auto& action : named)
            attachActionToComponent (action, component);
    }

    void ActionManager::attachActionToComponent (const ActionDefinition& action, juce::Component* component)
    {
        if (component == nullptr)
            return;

        // Callbacks hold this weak reference and a copy of the action, so they stay valid after
        // the table is reloaded or the manager is destroyed.
        const juce::WeakReference<ActionManager> self (this);
        switch (action.event)
        {
            case TriggerEvent::onClick:
                // A component of the wrong type for the event gets no binding, and nothing reports
                // it. onClick and onToggle actions both assign the button's onClick, so when one
                // button has several, the one bound last in id order is kept.
                if (auto* button = dynamic_cast<juce::Button*> (component))
                    button->onClick = [self, action] { runBound (self, action, contextFor (action, TriggerEvent::onClick, 0.0f)); };
                break;

            case TriggerEvent::onValueChange:
                if (auto* slider = dynamic_cast<juce::Slider*> (component))
                {
                    // Read through a SafePointer: if the slider is gone, the value sent is 0.
                    juce::Component::SafePointer<juce::Slider> safeSlider (slider);
                    slider->onValueChange = [self, action, safeSlider]
                    {
                        const auto value = safeSlider != nullptr ? (float) safeSlider->getValue() : 0.0f;
                        runBound (self, action, contextFor (action, TriggerEvent::onValueChange, value));
                    };
                }
                break;

            case TriggerEvent::onToggle:
                if (auto* button = dynamic_cast<juce::Button*> (component))
                {
                    juce::Component::SafePointer<juce::Button> safeButton (button);
                    button->onClick = [self, action, safeButton]
                    {
                        const auto on = safeButton != nullptr && safeButton->getToggleState();
                        runBound (self, action, contextFor (action, TriggerEvent::onToggle, on ? 1.0f : 0.0f));
                    };
                }
                break;

            case TriggerEvent::onComponentReady:
                // Runs at once, inside registerComponent, and binds nothing.
                runAction (action, contextFor (action, TriggerEvent::onComponentReady, 0.0f));
                break;

            case TriggerEvent::onMenuItemSelected:
                // Menus run these themselves; nothing to bind.
                break;
        }
    }

    void ActionManager::runAction (const ActionDefinition& action, const ActionContext& context)
    {
        const auto handler = handlers.find (action.handler);
        // A name with no registered handler does nothing; hostComponent is passed as it is, null
        // included.
        if (handler != handlers.end() && handler->second != nullptr)
            handler->second->execute (action.params, context, hostComponent, *this);
    }

    void ActionManager::runActionsWithHandler (const juce::String& handlerName)
    {
        // Collected first, as in registerComponent, because a handler may change the table while
        // it runs; each action runs with its own trigger event and a value of 0.
        std::vector<ActionDefinition> matching;
        for (const auto& [id, action] : actions)
            if (action.handler == handlerName)
                matching.push_back (action);
        for (const auto& action : matching)
            runAction (action, contextFor (action, action.event, 0.0f));
    }

    void ActionManager::dumpDebugInfo (juce::String& report) const
    {
        report << "=== ACTION SYSTEM ===\n";
        report << "Registered handlers: " << (int) handlers.size() << "\n";
        report << "  ";
        for (const auto& [name, handler] : handlers)
            report << name << " ";
        report << "\n\n";

        report << "Loaded actions: " << (int) actions.size() << "\n";
        for (const auto& [id, action] : actions)
        {
            report << "\nAction: " << id << "\n";
            report << "  Handler: " << action.handler << "\n";
            report << "  Trigger: " << action.componentId << "." << getTriggerEventName (action.event) << "\n";
            // Params are listed only when they are an object.
            if (auto* params = action.params.getDynamicObject())
            {
                report << "  Params:\n";
                for (const auto& property : params->getProperties())
                    report << "    " << property.name.toString() << ": " << property.value.toString() << "\n";
            }
        }

        report << "\nRegistered components: " << (int) components.size() << "\n";
        for (const auto& [id, component] : components)
            report << "  " << id << " (valid)" << "\n";
        report << "\n";
    }
}
