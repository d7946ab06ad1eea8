#pragma once

// The Faust architecture interfaces with the sample type fixed to double, so that
// Faust-generated units and hand-written units are interchangeable graph leaves.
// The virtual slot order is part of the contract: generated classes override it.

#ifndef FAUSTFLOAT
#define FAUSTFLOAT double
#endif

struct Meta;

/** Visitor through which a unit declares its controls and meters. A zone is the
    address of a double inside the unit; it stays valid for the unit's lifetime. */
struct UI
{
    virtual ~UI() = default;

    virtual void openTabBox (const char* label) = 0;
    virtual void openHorizontalBox (const char* label) = 0;
    virtual void openVerticalBox (const char* label) = 0;
    virtual void closeBox() = 0;

    virtual void addButton (const char* label, double* zone) = 0;
    virtual void addCheckButton (const char* label, double* zone) = 0;
    virtual void addVerticalSlider (const char* label, double* zone, double init, double min, double max, double step) = 0;
    virtual void addHorizontalSlider (const char* label, double* zone, double init, double min, double max, double step) = 0;
    virtual void addNumEntry (const char* label, double* zone, double init, double min, double max, double step) = 0;

    virtual void addHorizontalBargraph (const char* label, double* zone, double min, double max) = 0;
    virtual void addVerticalBargraph (const char* label, double* zone, double min, double max) = 0;

    virtual void declare (double* zone, const char* key, const char* value) = 0;
};

/** Key/value metadata visitor of a unit ("name", "author", ...). */
struct Meta
{
    virtual ~Meta() = default;
    virtual void declare (const char* key, const char* value) = 0;
};

/** A processing unit with double-precision channels. Every unit of the system
    processes in place: outputs[c] may equal inputs[c]. */
class dsp
{
public:
    virtual ~dsp() = default;

    virtual int getNumInputs() = 0;
    virtual int getNumOutputs() = 0;
    virtual void buildUserInterface (UI* ui) = 0;
    virtual int getSampleRate() = 0;
    virtual void init (int sample_rate) = 0;
    virtual void instanceInit (int sample_rate) = 0;
    virtual void instanceConstants (int sample_rate) = 0;
    virtual void instanceResetUserInterface() = 0;
    virtual void instanceClear() = 0;
    virtual dsp* clone() = 0;
    virtual void metadata (Meta* m) = 0;
    virtual void compute (int count, double** inputs, double** outputs) = 0;

    /** Takes the slot of Faust's time-stamped compute; no unit of this system reports latency. */
    virtual int getLatencySamples() { return 0; }
};
