// The custom-state XML screen: what JUCE writes reads back whole; damaged text is refused
// before JUCE's parser could assert, read past the end or expand entities.

#include "processor/CustomStateXml.h"
#include "processor/XmlNestingDepth.h"
#include "support/DeepXml.h"

#include <gtest/gtest.h>

TEST (CustomStateXml, ReadsBackWhatJuceWritesIncludingEscapedText)
{
    juce::ValueTree state ("CustomDSPState");
    juce::ValueTree layout ("NodeLayout");
    layout.setProperty ("quoted", "a \"b\" & 'c' <d> \t\r\n\x01 end", nullptr);
    layout.setProperty ("unicode", juce::String::fromUTF8 ("B\xc3\xa4nd \xe2\x86\x92 \xf0\x9f\x8e\x9b"), nullptr);
    layout.setProperty ("number", 2.5, nullptr);
    layout.appendChild (juce::ValueTree ("Slot").setProperty ("index", 3, nullptr), nullptr);
    state.appendChild (layout, nullptr);
    juce::ValueTree unit ("DSPState");
    unit.setProperty ("dspName", "vyr_dsp_1", nullptr);
    state.appendChild (unit, nullptr);

    const auto text = state.createXml()->toString();
    ASSERT_TRUE (CustomStateXml::isPlainXml (text)) << text;

    const auto back = CustomStateXml::parse (text);
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getChildWithName ("NodeLayout")["quoted"].toString(), layout["quoted"].toString());
    EXPECT_EQ (back.getChildWithName ("NodeLayout")["unicode"].toString(), layout["unicode"].toString());
    EXPECT_EQ (back.getChildWithName ("NodeLayout").getChild (0)["index"].toString(), "3");
    EXPECT_EQ (back.getChild (1)["dspName"].toString(), "vyr_dsp_1");
}

TEST (CustomStateXml, RefusesTextJucesParserWouldMishandle)
{
    const struct { const char* text; bool accepted; } cases[] = {
        { "<A b='1' c=\"2\"/>", true },
        { "<A>loose text<B/></A>", true },                 // the text is dropped
        { "<?xml version=\"1.0\"?>\r\n<A x=\"&#13;&#x1F39B;&LT;\"/>", true },
        { "<1A/>", false },                                 // a name JUCE reads but asserts on
        { "<A -b=\"1\"/>", false },
        { "<A base64:=\"AA==\"/>", false },                 // would name an empty property
        { "<A b=\"&#x", false },                            // the parser would read past the end
        { "<A>&#x</A>", false },
        { "<A b=\"&#0;\"/>", false },
        { "<A b=\"&#xD800;\"/>", false },
        { "<A b=\"&#99999999;\"/>", false },
        { "<A b=\"&lol;\"/>", false },                      // entities are never written
        { "<!DOCTYPE A [<!ENTITY e \"x\">]><A b=\"&e;\"/>", false },
        { "<A><!-- note --></A>", false },
        { "<A><![CDATA[x]]></A>", false },
        { "<A b=1/>", false },
        { "<A b=\"1\" / >", false },
        { "< A/>", false },
        { "<A b=\"unterminated", false },
        { "", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (CustomStateXml::isPlainXml (c.text), c.accepted) << c.text;

    EXPECT_EQ (CustomStateXml::parse ("<A>loose text<B/></A>").getNumChildren(), 1);
    EXPECT_FALSE (CustomStateXml::parse ("<A><B></A").isValid()); // well screened, still malformed
}

TEST (CustomStateXml, MutatedTextNeverTripsTheParser)
{
    juce::ValueTree state ("CustomDSPState");
    state.appendChild (juce::ValueTree ("NodeLayout").setProperty ("a", "x & \"y\" <z>", nullptr), nullptr);
    state.appendChild (juce::ValueTree ("DSPState").setProperty ("dspName", "unit", nullptr), nullptr);
    const auto seed = state.createXml()->toString();

    const char* tokens[] = { "<", ">", "&", "&#x", "&#", ";", "\"", "'", "<!--", "<![CDATA[", "<?", "?>", "1", "-",
                             "base64:", "=", "/", " ", "<a>", "</a>", "text", "\xc3\xa4", "&amp;", "&#65;" };
    juce::Random random (7);
    for (int run = 0; run < 20000; ++run)
    {
        auto text = seed;
        for (int edits = 1 + random.nextInt (3); edits > 0; --edits)
        {
            const int at = random.nextInt (text.length() + 1);
            if (random.nextBool())
                text = text.substring (0, at) + juce::String::fromUTF8 (tokens[random.nextInt ((int) std::size (tokens))]) + text.substring (at);
            else
                text = text.substring (0, at) + text.substring (at + 1 + random.nextInt (4));
        }
        CustomStateXml::parse (text); // any assertion fails the test
    }
}

TEST (XmlNestingDepth, CountsOpenElementsOnly)
{
    const struct { const char* text; int maxDepth; bool within; } cases[] = {
        { "<A><B><C/></B></A>", 2, true },                          // a self-closing leaf adds no level
        { "<A><B><C></C></B></A>", 2, false },
        { "<A><B/><B/><B/><B/></A>", 1, true },                     // siblings do not add up
        { "<A x=\"/>\" y='>'><B></B></A>", 1, false },              // quoted "/>" and '>' neither close nor end the tag
        { "<?xml version=\"1.0\"?><!-- <A><A><A> --><A/>", 1, true },
        { "<A><![CDATA[<B><C><D>]]></A>", 1, true },
        { "<!DOCTYPE A><A><B></B></A>", 1, false },
        { "", 0, true },
        { "<A><B", 1, false },                                      // a cut tag still counts as open
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlNestingDepth::isWithin (c.text, c.maxDepth), c.within) << c.text;

    // What the plug-in writes passes; the custom-state reader refuses what would overflow the stack.
    juce::ValueTree tree ("CustomDSPState");
    juce::ValueTree node = tree;
    for (int i = 0; i < 20; ++i)
        node = node.getOrCreateChildWithName ("Level" + juce::String (i), nullptr);
    EXPECT_TRUE (CustomStateXml::parse (tree.createXml()->toString()).isEquivalentTo (tree));
    EXPECT_FALSE (CustomStateXml::parse (deeplyNestedXml ("CustomDSPState")).isValid());
}
