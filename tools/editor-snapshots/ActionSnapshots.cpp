#include "Snapshots.h"

#include "editor/FrameworkEditor.h"
#include "processor/FrameworkProcessor.h"
#include "support/MessagePump.h"

namespace
{
    /** The built editor with something done to its content first. */
    juce::Image renderEditorAfter (const std::function<void (FrameworkEditorContent&)>& change)
    {
        FrameworkProcessor processor;
        FrameworkEditor editor (processor);
        if (! MessagePump::until ([&] { return editor.getContent()->isInterfaceBuilt(); }))
            return {};
        change (*editor.getContent());
        return editor.createComponentSnapshot (editor.getLocalBounds());
    }
}

std::vector<Snapshot> actionSnapshots()
{
    return {
        // The about box the "showAboutModal" action opens.
        { "editor-about-action.png", []
          {
              return renderEditorAfter ([] (FrameworkEditorContent& content)
              {
                  auto& actions = content.getActionManager();
                  const auto about = actions.actions.find ("showAboutModal");
                  if (about != actions.actions.end())
                      actions.runAction (about->second, {});
              });
          } },
        // The panel links the default actions lay over the logo and the nameplate, as hovered.
        { "editor-panel-links-hovered.png", []
          {
              return renderEditorAfter ([] (FrameworkEditorContent& content)
              {
                  for (auto* child : content.getChildren())
                      if (child->getProperties().contains ("panelLinkId"))
                          if (auto* link = dynamic_cast<juce::Button*> (child))
                              link->setState (juce::Button::buttonOver);
              });
          } },
    };
}
