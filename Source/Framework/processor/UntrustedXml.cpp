#include "UntrustedXml.h"

#include "XmlNestingDepth.h"

bool UntrustedXml::declaresDocumentType (const juce::String& xmlText)
{
    return xmlText.containsIgnoreCase ("<!DOCTYPE");
}

std::unique_ptr<juce::XmlElement> UntrustedXml::parse (const juce::String& xmlText)
{
    if (declaresDocumentType (xmlText) || ! XmlNestingDepth::isWithin (xmlText))
        return nullptr;
    return juce::XmlDocument (xmlText).getDocumentElement();
}
