/*
 * Two stereo dsp units whose state tests can inspect. TestGainUnit scales by a gain that its UI
 * exposes as one slider and that init resets to 1.0, and it counts its init calls and remembers
 * their rate. TestDelayUnit writes each input sample into a per-channel ring buffer and reads back
 * the sample written delay steps earlier, so its output lags by exactly the latency it reports.
 */
#pragma once

// Small units for graph tests: a gain with one slider and a fixed-length delay
// that reports its latency. Both process in place and read both inputs before
// writing either output.

#include "dsp-engine/FaustInterfaces.h"

#include <vector>

class TestGainUnit : public dsp
{
public:
    double gain = 1.0;
    // Raised only by init, not by instanceInit, so a test can tell a full init from an
    // instance-level one.
    int initCount = 0;
    int lastInitRate = 0;

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override
    {
        ui->openVerticalBox ("TestGain");
        ui->declare (&gain, "unit", "x");
        ui->addHorizontalSlider ("Gain", &gain, 1.0, 0.0, 4.0, 0.01);
        ui->closeBox();
    }
    int getSampleRate() override { return rate; }
    void init (int sr) override { ++initCount; lastInitRate = sr; instanceInit (sr); }
    void instanceInit (int sr) override { instanceConstants (sr); instanceResetUserInterface(); instanceClear(); }
    void instanceConstants (int sr) override { rate = sr; }
    // Any slider value set before init or instanceInit is lost here.
    void instanceResetUserInterface() override { gain = 1.0; }
    void instanceClear() override {}
    dsp* clone() override { return new TestGainUnit (*this); }
    void metadata (Meta* m) override { m->declare ("name", "TestGain"); }
    void compute (int count, double** in, double** out) override
    {
        for (int i = 0; i < count; ++i)
        {
            const double l = in[0][i], r = in[1][i];
            out[0][i] = l * gain;
            out[1][i] = r * gain;
        }
    }

private:
    int rate = 0;
};

class TestDelayUnit : public dsp
{
public:
    explicit TestDelayUnit (int delaySamples = 4) : delay (delaySamples) {}

    int getNumInputs() override { return 2; }
    int getNumOutputs() override { return 2; }
    void buildUserInterface (UI* ui) override { ui->openVerticalBox ("TestDelay"); ui->closeBox(); }
    int getSampleRate() override { return rate; }
    void init (int sr) override { instanceInit (sr); }
    void instanceInit (int sr) override { instanceConstants (sr); instanceResetUserInterface(); instanceClear(); }
    void instanceConstants (int sr) override { rate = sr; }
    void instanceResetUserInterface() override {}
    void instanceClear() override
    {
        // One extra slot keeps the write slot apart from the slot delay samples back; delay 0
        // gives one slot and passes input straight through.
        for (auto& line : lines)
            line.assign ((size_t) delay + 1, 0.0);
        pos = 0;
    }
    dsp* clone() override { return new TestDelayUnit (*this); }
    void metadata (Meta* m) override { m->declare ("name", "TestDelay"); }
    int getLatencySamples() override { return delay; }
    void compute (int count, double** in, double** out) override
    {
        const size_t size = lines[0].size();
        for (int i = 0; i < count; ++i)
        {
            const double l = in[0][i], r = in[1][i];
            lines[0][pos] = l;
            lines[1][pos] = r;
            // With delay 4 the size is 5; at pos 1 this reads (1 + 5 - 4) % 5 = 2, the slot
            // written four samples earlier.
            const size_t readPos = (pos + size - (size_t) delay) % size;
            out[0][i] = lines[0][readPos];
            out[1][i] = lines[1][readPos];
            pos = (pos + 1) % size;
        }
    }

private:
    int delay;
    int rate = 0;
    // Sized from delay, which is declared above and so already set; these zeros stand until
    // instanceClear.
    std::vector<double> lines[2] { std::vector<double> ((size_t) delay + 1), std::vector<double> ((size_t) delay + 1) };
    size_t pos = 0;
};
