// The screen in front of JUCE's XML parser: what JUCE writes reads back whole; text that JUCE's
// parser, its base64 decoding or its element and attribute checks mishandle is refused before
// the parser sees it.

#include "processor/UntrustedXml.h"
#include "processor/XmlNestingDepth.h"

#include "support/DeepXml.h"
#include "support/ReturnsWithin.h"

#include <gtest/gtest.h>

namespace
{
    /** The text of full up to length, in a string whose bytes after the terminator still hold
        the rest of full: a reader that steps over the terminator reads on into them. */
    juce::String cutOff (const char* full, size_t length)
    {
        juce::String text (full);
        const_cast<char*> (text.toRawUTF8())[length] = 0;
        return text;
    }

    /** A string holding exactly these bytes, valid UTF-8 or not, as the clipboard hands it over. */
    juce::String fromBytes (const char* bytes)
    {
        return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + std::strlen (bytes)));
    }
}

TEST (UntrustedXml, RefusesWhatJuceMishandlesAndTakesWhatItWrites)
{
    const struct { const char* name; juce::String text; bool accepted; } cases[] = {
        { "what JUCE writes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PluginState PresetName=\"a &amp; b\" PluginName=\"Vyr\">\r\n"
                              "  <Parameter id=\"x\" value=\"1\"/>\r\n</PluginState>\r\n", true },
        { "both quote styles", "<A b='1' c=\"2\"/>", true },
        { "names with colons, dots, dashes and digits", "<a:b_c-d.e1 f:g=\"1\"></a:b_c-d.e1>", true },
        { "comments, CDATA and text", "<!-- c --><A><!-- c -->text<![CDATA[<x>]]><B/> <!-- c --></A>\n<!-- after -->", true },
        { "processing instructions before the root", "<?xml version=\"1.0\"?><?other x?>\n<A/>", true },
        { "references JUCE writes", "<A x=\"&#13;&#x1F39B;&LT;&quot;&apos;&gt;\">&#1;</A>", true },
        { "binary properties as JUCE writes them", "<A base64:b=\"4.AAAAAA\" base64:c=\"0.\" base64:d=\"1.AAAAAAAA\"/>", true },

        // JUCE's parser loops without end on these.
        { "a processing instruction before text inside an element", "<a><?x?>b</a>", false },
        { "the shortest such hang", "<e n=\"\"><?" "?>>", false },
        { "any processing instruction after the prolog", "<a><?x?><b/></a>", false },

        // JUCE's parser reads past the terminator on a reference cut off at the end.
        { "a cut hexadecimal reference", cutOff ("<A b=\"&#x41;\"/>", 9), false },
        { "a cut hexadecimal reference in text", cutOff ("<A>&#x41;</A>", 6), false },
        { "a cut decimal reference", "<A b=\"&#", false },
        { "a cut named reference", "<A>&am", false },
        { "an unknown entity", "<A b=\"&lol;\"/>", false },
        { "a reference to no character", "<A b=\"&#0;&#xD800;&#99999999;\"/>", false },

        // JUCE trusts the size before the dot of a "base64:" attribute.
        { "a base64 size of 1.5 GB", "<A base64:a=\"1500000000.\"/>", false },
        { "a negative base64 size", "<A base64:a=\"-1.AAAA\"/>", false },
        { "a base64 size larger than its data", "<A base64:a=\"5.AAAAAA\"/>", false },
        { "an unparsable base64 size", "<A base64:a=\"abc.AAAA\"/>", false },
        { "a base64 value without a size", "<A base64:a=\"AAAA\"/>", false },
        { "base64 naming an empty property", "<A base64:=\"0.\"/>", false },
        { "base64 naming a property that is no XML name", "<A base64:1=\"0.\"/>", false },

        // JUCE asserts on names it reads but does not accept.
        { "an element name starting with a dot", "<.a/>", false },
        { "an attribute name that is a digit", "<a 0=\"1\"/>", false },
        { "an attribute name starting with a dash", "<A -b=\"1\"/>", false },
        { "a name that is not ASCII", fromBytes ("<A\xc3\xa4/>"), false },

        // Text that is not valid UTF-8.
        { "a byte that starts no character", fromBytes ("<A b=\"\xff\"/>"), false },
        { "an encoded surrogate", fromBytes ("<A b=\"\xed\xa0\x80\"/>"), false },
        { "an overlong '<'", fromBytes ("<A>\xc0\xbc</A>"), false },
        { "a cut multi-byte character", fromBytes ("<A b=\"\xe2\x82\"/>"), false },

        // Not well-formed: JUCE reads each of these as something other than it says.
        { "an unquoted value", "<A b=1/>", false },
        { "a value holding '<'", "<A b=\"<\"/>", false },
        { "attributes without space between them", "<A b=\"1\"c=\"2\"/>", false },
        { "an attribute given twice", "<A b=\"1\" b=\"2\"/>", false },
        { "a space after '<'", "< A/>", false },
        { "a space inside '/>'", "<A b=\"1\" / >", false },
        { "crossed end tags", "<A><B></A></B>", false },
        { "an element never closed", "<A><B></B>", false },
        { "an unterminated value", "<A b=\"1", false },
        { "text after the root", "<A/>text", false },
        { "a second root", "<A/><B/>", false },
        { "an unknown declaration", "<A><!X></A>", false },
        { "a document type", "<!DOCTYPE A><A/>", false },
        { "no element at all", "<!-- c -->", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ReturnsWithin guard (c.name);
        EXPECT_EQ (UntrustedXml::parse (c.text) != nullptr, c.accepted);
        EXPECT_EQ (UntrustedXml::passesScreen (c.text), c.accepted);
    }
}

TEST (UntrustedXml, ReadsBackWhatJuceWritesIncludingEscapedText)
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
    ASSERT_TRUE (UntrustedXml::passesScreen (text)) << text;

    const auto back = UntrustedXml::parseTree (text);
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getChildWithName ("NodeLayout")["quoted"].toString(), layout["quoted"].toString());
    EXPECT_EQ (back.getChildWithName ("NodeLayout")["unicode"].toString(), layout["unicode"].toString());
    EXPECT_EQ (back.getChildWithName ("NodeLayout").getChild (0)["index"].toString(), "3");
    EXPECT_EQ (back.getChild (1)["dspName"].toString(), "vyr_dsp_1");
}

TEST (UntrustedXml, RefusesWhatJuceAssertsOnOrExpands)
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
        { "<A><!-- note --></A>", true },                  // JUCE skips comments everywhere
        { "<A><![CDATA[x]]></A>", true },                  // a text child, which a tree drops
        { "<A b=1/>", false },
        { "<A b=\"1\" / >", false },
        { "< A/>", false },
        { "<A b=\"unterminated", false },
        { "", false },                                       // no element
    };

    for (const auto& c : cases)
        EXPECT_EQ (UntrustedXml::passesScreen (c.text), c.accepted) << c.text;

    EXPECT_EQ (UntrustedXml::parseTree ("<A>loose text<B/><![CDATA[x]]></A>").getNumChildren(), 1);
    EXPECT_FALSE (UntrustedXml::parseTree ("<A><B></A").isValid());
}

TEST (UntrustedXml, MutatedTextNeverTripsTheParser)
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
        UntrustedXml::parseTree (text); // any assertion fails the test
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
    EXPECT_TRUE (UntrustedXml::parseTree (tree.createXml()->toString()).isEquivalentTo (tree));
    EXPECT_FALSE (UntrustedXml::parseTree (deeplyNestedXml ("CustomDSPState")).isValid());
}
