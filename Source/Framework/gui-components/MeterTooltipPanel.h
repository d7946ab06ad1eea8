#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The content of a meter tooltip: one row per channel ("L Peak:" and "-3.25dB"), a label in
    the regular UI font and a value in bold, on a dark rounded panel. */
class MeterTooltipPanel : public juce::Component,
                          private juce::Timer
{
public:
    struct Row
    {
        juce::String label, value;
        juce::Colour labelColour, valueColour;
    };

    MeterTooltipPanel();

    void setRows (std::vector<Row> newRows) { rows = std::move (newRows); }
    const std::vector<Row>& getRows() const noexcept { return rows; }

    /** Sizes the panel to its rows; (0, 0) without rows. */
    void updateSize();

    void paint (juce::Graphics&) override;

    int contentInset = 10;
    int rowGap = 4;
    juce::Colour backgroundColour { 0xd9000000 };
    juce::Colour borderColour { 0x33ffffff };
    float cornerRadius = 3.0f;
    float borderThickness = 1.0f;
    juce::Font labelFont, valueFont;

private:
    void timerCallback() override {}

    std::vector<Row> rows;
};
