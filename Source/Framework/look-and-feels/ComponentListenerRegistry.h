#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

/** Listeners a shared look attaches to the components it draws, one per component. The
    registry is process-wide because the looks are, so it must never hold a component that is
    gone: an entry is dropped (and its listener detached and deleted) when its component is
    deleted, and an editor closing clears only the entries of its own components, leaving
    those of other open editors alone. Message thread. */
template <typename Listener>
class ComponentListenerRegistry : private juce::ComponentListener
{
public:
    /** Undoes what attaching the listener did to the component (mouse listeners etc.). */
    using Detach = void (*) (juce::Component&, Listener&);

    explicit ComponentListenerRegistry (Detach detachFunction) : detach (detachFunction) {}

    ~ComponentListenerRegistry() override  { clearWithin (nullptr); }

    Listener* find (const juce::Component* component) const
    {
        const auto entry = entries.find (const_cast<juce::Component*> (component));
        return entry != entries.end() ? entry->second.get() : nullptr;
    }

    /** Stores the listener under the component, detaching and deleting any earlier one. */
    Listener& add (juce::Component& component, std::unique_ptr<Listener> listener)
    {
        remove (component);
        component.addComponentListener (this);
        auto& stored = entries[&component];
        stored = std::move (listener);
        return *stored;
    }

    void remove (juce::Component& component)
    {
        const auto entry = entries.find (&component);
        if (entry == entries.end())
            return;

        auto owned = std::move (entry->second);
        entries.erase (entry);
        component.removeComponentListener (this);
        if (owned != nullptr)
            detach (component, *owned);
    }

    /** Drops the entries of the root and everything inside it; a null root drops all. */
    void clearWithin (const juce::Component* root)
    {
        std::vector<juce::Component*> doomed;
        for (const auto& entry : entries)
            if (root == nullptr || root == entry.first || root->isParentOf (entry.first))
                doomed.push_back (entry.first);

        for (auto* component : doomed)
            remove (*component);
    }

    template <typename Function>
    void forEach (Function&& function) const
    {
        for (const auto& entry : entries)
            function (*entry.first, *entry.second);
    }

    size_t size() const noexcept  { return entries.size(); }

private:
    void componentBeingDeleted (juce::Component& component) override  { remove (component); }

    std::map<juce::Component*, std::unique_ptr<Listener>> entries;
    Detach detach;

    JUCE_DECLARE_NON_COPYABLE (ComponentListenerRegistry)
};
