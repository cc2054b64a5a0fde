#include "ReadoutReport.h"

#include "RenderOptions.h"
#include "dsp/Decibels.h"

#include <cmath>
#include <vector>

namespace
{
struct ReadoutLine
{
    const char* key; // JSON key: the snapshot's field name
    const char* label; // text line
    const char* unit;
    float value;
    int decimals;
};

std::vector<ReadoutLine> readoutLines (const RenderReadouts& r)
{
    return {
        { "inputPeakDb", "Input peak (after drive)", "dBFS", r.snapshot.inputPeakDb, 2 },
        { "clipDepthDb", "Clip depth", "dB", r.snapshot.clipDepthDb, 2 },
        { "signalLevelDb", "Signal level", "dBFS", r.snapshot.signalLevelDb, 2 },
        { "clipActivityDb", "Clip activity", "dB", r.snapshot.clipActivityDb, 2 },
        { "clipPercent", "Clipped samples", "%", r.snapshot.clipPercent, 3 },
        { "truePeakDb", "True peak", "dBFS", r.snapshot.truePeakDb, 2 },
        { "truePeakMaxDb", "True peak maximum", "dBFS", r.snapshot.truePeakMaxDb, 2 },
        { "integratedLufs", "Integrated loudness", "LUFS", r.snapshot.integratedLufs, 2 },
        { "loudnessRange", "Loudness range", "LU", r.snapshot.loudnessRange, 2 },
        { "lfePeakDb", "LFE peak", "dBFS", r.snapshot.lfePeakDb, 2 },
        { "clipShareFront", "Clip share front", "%", r.snapshot.clipShareFront, 3 },
        { "clipShareSurround", "Clip share surround", "%", r.snapshot.clipShareSurround, 3 },
        { "clipShareHeight", "Clip share height", "%", r.snapshot.clipShareHeight, 3 },
        { "inputShortTermLufs", "3-second loudness, input", "LUFS", r.inputShortTermLufs, 2 },
        { "outputShortTermLufs", "3-second loudness, output", "LUFS", r.outputShortTermLufs, 2 },
    };
}

double toDb (float linear)
{
    return Decibels::toDb ((double) linear);
}

// One JSON object, written key by key in a fixed order. Numbers carry at
// most four decimals, so they read as printed rather than as the binary
// expansion of a float.
class JsonObjectText
{
public:
    void number (const char* key, double value)
    {
        if (! std::isfinite (value))
        {
            add (key, "null");
            return;
        }
        auto text = juce::String (value, 4);
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        if (text == "-0")
            text = "0";
        add (key, text);
    }

    void integer (const char* key, juce::int64 value) { add (key, juce::String (value)); }
    void boolean (const char* key, bool value) { add (key, value ? "true" : "false"); }
    void string (const char* key, const juce::String& value) { add (key, "\"" + juce::JSON::escapeString (value) + "\""); }

    juce::String toString() const { return "{\n" + members.joinIntoString (",\n") + "\n}\n"; }

private:
    void add (const char* key, const juce::String& valueText)
    {
        members.add ("  \"" + juce::String (key) + "\": " + valueText);
    }

    juce::StringArray members;
};

juce::String fixed (double value, int decimals)
{
    return juce::String (value, decimals);
}
} // namespace

juce::String formatReadoutText (const RenderFacts& facts, const RenderReadouts& readouts)
{
    const auto seconds = facts.sampleRate > 0.0 ? (double) facts.frames / facts.sampleRate : 0.0;
    const auto& p = facts.parameters;

    juce::String text;
    text << "K48 Vorl render\n"
         << "  input     " << facts.inputName << "\n"
         << "  output    " << facts.outputPath << "\n"
         << "  audio     " << juce::String (facts.sampleRate, 0) << " Hz, " << facts.channels << " channels ("
         << facts.layout << "), " << facts.frames << " frames (" << fixed (seconds, 3) << " s)\n"
         << "  channels  " << facts.channelOrder.joinIntoString (", ") << "\n"
         << "  host      " << facts.blockSize << "-sample blocks, " << (facts.doublePrecision ? "64" : "32")
         << "-bit processing, latency " << facts.latencySamples << " samples ("
         << (facts.latencyCompensated ? "compensated" : "not compensated") << ")\n"
         << "  settings  Drive " << fixed (p.driveDb, 1) << " dB, Flavor " << flavorName (p.flavor) << ", Trim "
         << fixed (p.trimDb > 0.0f ? -p.trimDb : 0.0f, 1) << " dB, Bypass " << (p.bypass ? "ON" : "OFF") << "\n";

    if (facts.renderSeconds > 0.0)
        text << "  rendered in " << fixed (facts.renderSeconds, 2) << " s (" << fixed (seconds / facts.renderSeconds, 1)
             << "x real time)\n";

    text << "\nReadouts\n";

    for (const auto& line : readoutLines (readouts))
        text << "  " << juce::String (line.label).paddedRight (' ', 28)
             << fixed (line.value, line.decimals).paddedLeft (' ', 9) << " " << line.unit << "\n";

    text << "  " << juce::String ("Loudness valid").paddedRight (' ', 28)
         << juce::String (readouts.snapshot.loudnessValid ? "yes" : "no").paddedLeft (' ', 9) << "\n"
         << "  " << juce::String ("Output sample peak").paddedRight (' ', 28)
         << fixed (toDb (facts.outputSamplePeak), 2).paddedLeft (' ', 9) << " dBFS\n";
    return text;
}

juce::String formatReadoutJson (const RenderFacts& facts, const RenderReadouts& readouts)
{
    JsonObjectText json;

    for (const auto& line : readoutLines (readouts))
    {
        json.number (line.key, line.value);
        if (juce::String (line.key) == "clipShareHeight")
            json.boolean ("loudnessValid", readouts.snapshot.loudnessValid); // the snapshot's flag follows its floats
    }

    json.number ("outputSamplePeakDb", toDb (facts.outputSamplePeak));
    json.number ("sampleRate", facts.sampleRate);
    json.integer ("channels", facts.channels);
    json.integer ("frames", facts.frames);
    json.string ("layout", facts.layout);
    json.string ("channelOrder", facts.channelOrder.joinIntoString (", "));
    json.integer ("blockSize", facts.blockSize);
    json.string ("precision", facts.doublePrecision ? "64-bit" : "32-bit");
    json.integer ("latencySamples", facts.latencySamples);
    json.boolean ("latencyCompensated", facts.latencyCompensated);
    json.number ("drive", facts.parameters.driveDb);
    json.string ("flavor", flavorName (facts.parameters.flavor).toLowerCase());
    json.number ("trim", facts.parameters.trimDb);
    json.boolean ("bypass", facts.parameters.bypass);
    json.string ("input", facts.inputName);
    json.string ("output", facts.outputPath);
    return json.toString();
}
