/*
 * Turns the facts and meter values of one render into either a text report or a JSON object. Both
 * formats walk the same two tables of readout lines, one for the whole file and one for the
 * plug-in's meters, so a row added to a table appears in both. A row without a value becomes
 * "none" in the text and null in the JSON. Nothing here measures or prints; the functions only
 * build strings from what they are given.
 */
#include "ReadoutReport.h"

#include "RenderOptions.h"

#include <cmath>
#include <vector>

namespace
{
// One row shared by both reports: the JSON uses key and value, the text uses label, unit, value
// and decimals. The pointers are not owned, so they must refer to string literals or other text
// that outlives the row.
struct ReadoutLine
{
    const char* key; // JSON key
    const char* label; // text line
    const char* unit;
    std::optional<double> value; // nothing: no measurement
    int decimals;
};

std::vector<ReadoutLine> wholeFileLines (const WholeFileFigures& f)
{
    // The order here is the order of both reports. The LFE peak is a plain number, so hasLfe
    // decides whether it counts as a measurement; without an LFE channel the row stays but has no
    // value.
    std::vector<ReadoutLine> lines {
        { "inputSamplePeakDb", "Input sample peak", "dBFS", f.inputSamplePeakDb, 2 },
        { "outputSamplePeakDb", "Output sample peak", "dBFS", f.outputSamplePeakDb, 2 },
        { "outputTruePeakMaxDb", "Output true peak maximum", "dBTP", f.outputTruePeakMaxDb, 2 },
        { "clippedSamplesPercent", "Clipped samples", "%", f.clippedSamplesPercent, 3 },
        { "deepestClipDepthDb", "Deepest clip depth", "dB", f.deepestClipDepthDb, 2 },
        { "clipShareFrontPercent", "Clip share front", "%", f.clipShareFront, 3 },
        { "clipShareSurroundPercent", "Clip share surround", "%", f.clipShareSurround, 3 },
        { "clipShareHeightPercent", "Clip share height", "%", f.clipShareHeight, 3 },
        { "outputLfePeakDb", "Output LFE peak", "dBFS", f.hasLfe ? std::optional<double> (f.outputLfePeakDb) : std::nullopt, 2 },
        { "inputIntegratedLufs", "Input integrated loudness", "LUFS", f.inputIntegratedLufs, 2 },
        { "inputLoudnessRange", "Input loudness range", "LU", f.inputLoudnessRange, 2 },
        { "outputIntegratedLufs", "Output integrated loudness", "LUFS", f.outputIntegratedLufs, 2 },
        { "outputLoudnessRange", "Output loudness range", "LU", f.outputLoudnessRange, 2 },
        { "loudnessDifference", "Loudness difference", "LU", f.loudnessDifference(), 2 },
    };
    return lines;
}

std::optional<double> loudnessOrNothing (float lufs)
{
    // A loudness at or below the engine's noLoudness marker means nothing was measured, and is
    // passed on as an empty value so that the marker is not printed as if it were a level.
    return lufs > MeteringEngine::noLoudness ? std::optional<double> (lufs) : std::nullopt;
}

std::vector<ReadoutLine> meterLines (const RenderReadouts& r)
{
    return {
        { "signalLevelDb", "Signal level", "dBFS", r.snapshot.signalLevelDb, 2 },
        { "clipActivityDb", "Clip activity", "dB", r.snapshot.clipActivityDb, 2 },
        { "truePeakDb", "True peak (held)", "dBTP", r.snapshot.truePeakDb, 2 },
        { "inputShortTermLufs", "3-second loudness, input", "LUFS", loudnessOrNothing (r.inputShortTermLufs), 2 },
        { "outputShortTermLufs", "3-second loudness, output", "LUFS", loudnessOrNothing (r.outputShortTermLufs), 2 },
    };
}

// One JSON object, written key by key in a fixed order. Numbers carry at
// most four decimals, so they read as printed rather than as the binary
// expansion of a float.
class JsonObjectText
{
public:
    void number (const char* key, std::optional<double> value)
    {
        // JSON has no notation for infinity or NaN, so those become null just like a missing
        // value.
        if (! value.has_value() || ! std::isfinite (*value))
        {
            add (key, "null");
            return;
        }
        // Trailing zeros go first, then a bare point: -6.5 becomes "-6.5000" and then "-6.5",
        // while 48000 becomes "48000.0000", "48000." and then "48000". The zeros before the point
        // survive because the first trim stops at the point.
        auto text = juce::String (*value, 4);
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        // A tiny negative value such as -0.00001 rounds to "-0.0000" and trims to "-0"; it is
        // written as plain zero.
        if (text == "-0")
            text = "0";
        add (key, text);
    }

    void integer (const char* key, juce::int64 value) { add (key, juce::String (value)); }
    void boolean (const char* key, bool value) { add (key, value ? "true" : "false"); }
    void string (const char* key, const juce::String& value) { add (key, "\"" + juce::JSON::escapeString (value) + "\""); }
    // The inner object is laid out one level deeper, and its final newline is trimmed so that a
    // comma can directly follow its closing brace.
    void object (const char* key, const JsonObjectText& inner) { add (key, inner.toString (1).trimEnd()); }

    juce::String toString (int depth = 0) const
    {
        // depth indents the members and the closing brace but not the opening one, which follows
        // its key on the same line. At depth 1 members start after four spaces and the brace after
        // two.
        const auto indent = juce::String::repeatedString ("  ", depth);
        juce::StringArray lines;
        for (const auto& member : members)
            lines.add (indent + "  " + member);
        return "{\n" + lines.joinIntoString (",\n") + "\n" + indent + "}\n";
    }

private:
    void add (const char* key, const juce::String& valueText)
    {
        // Only the key is quoted here, without escaping, so keys must be plain literals. The value
        // must already be valid JSON text.
        members.add ("\"" + juce::String (key) + "\": " + valueText);
    }

    juce::StringArray members;
};

juce::String fixed (double value, int decimals)
{
    return juce::String (value, decimals);
}

juce::String channelCount (int count)
{
    return juce::String (count) + (count == 1 ? " channel" : " channels");
}

juce::String formatLine (const ReadoutLine& line)
{
    // Labels are padded to 28 columns and values right-aligned in 9, which keeps the numbers and
    // "none" in one column. A longer label would push its value to the right.
    const auto label = "  " + juce::String (line.label).paddedRight (' ', 28);
    if (! line.value.has_value())
        return label + juce::String ("none").paddedLeft (' ', 9) + "\n";
    return label + fixed (*line.value, line.decimals).paddedLeft (' ', 9) + " " + line.unit + "\n";
}

juce::String latencyText (const RenderFacts& facts)
{
    return "latency " + juce::String (facts.latencySamples) + (facts.latencySamples == 1 ? " sample" : " samples")
        + (facts.latencyCompensated ? " (compensated: the output lines up with the input)"
                                    : " (not compensated: the output starts that much late, as a host plays it)");
}
} // namespace

juce::String formatReadoutText (const RenderFacts& facts, const RenderReadouts& readouts)
{
    // The length of the audio, for example 96000 frames at 48000 Hz giving 2 s. A rate of zero
    // gives 0 instead of a division by zero.
    const auto seconds = facts.sampleRate > 0.0 ? (double) facts.frames / facts.sampleRate : 0.0;
    const auto& p = facts.parameters;

    juce::String text;
    // Trim is stored as a positive attenuation and shown negative, so 6 prints as -6.0. Zero is
    // handled apart because negating it would print a minus sign.
    text << "K48 Vorl render\n"
         << "  input     " << facts.inputName << "\n"
         << "  output    " << facts.outputPath << " (" << facts.outputKind << ", " << facts.outputFormat << ")\n"
         << "  audio     " << juce::String (facts.sampleRate, 0) << " Hz, " << channelCount (facts.channels) << " ("
         << facts.layout << "), " << facts.frames << " frames (" << fixed (seconds, 3) << " s)\n"
         << "  channels  " << facts.channelOrder.joinIntoString (", ") << "\n"
         << "  host      " << facts.blockSize << "-sample blocks, " << (facts.doublePrecision ? "64" : "32")
         << "-bit processing, " << latencyText (facts) << "\n"
         << "  settings  Drive " << fixed (p.driveDb, 1) << " dB, Flavor " << flavorName (p.flavor) << ", Trim "
         << fixed (p.trimDb > 0.0f ? -p.trimDb : 0.0f, 1) << " dB, Bypass " << (p.bypass ? "ON" : "OFF") << "\n";

    // Without a measured time there is nothing to divide by, so the line is left out. Otherwise
    // 120 s of audio rendered in 4 s reads "30.0x real time".
    if (facts.renderSeconds > 0.0)
        text << "  rendered in " << fixed (facts.renderSeconds, 2) << " s (" << fixed (seconds / facts.renderSeconds, 1)
             << "x real time)\n";

    text << "\nWhole file (input as read, output as written)\n";
    for (const auto& line : wholeFileLines (facts.wholeFile))
        text << formatLine (line);

    text << "\nPlug-in meters after the last block"
         << (p.bypass ? " (in Bypass only the input's 3-second loudness runs)\n" : "\n");
    for (const auto& line : meterLines (readouts))
        text << formatLine (line);
    return text;
}

juce::String formatReadoutJson (const RenderFacts& facts, const RenderReadouts& readouts)
{
    JsonObjectText json;
    json.string ("input", facts.inputName);
    json.string ("output", facts.outputPath);
    json.string ("outputKind", facts.outputKind);
    json.string ("outputFormat", facts.outputFormat);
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
    // Written as stored: 6 dB of attenuation is 6 here, where the text report shows -6.0.
    json.number ("trim", facts.parameters.trimDb);
    json.boolean ("bypass", facts.parameters.bypass);

    JsonObjectText wholeFile;
    for (const auto& line : wholeFileLines (facts.wholeFile))
        wholeFile.number (line.key, line.value);
    json.object ("wholeFile", wholeFile);

    JsonObjectText meter;
    for (const auto& line : meterLines (readouts))
        meter.number (line.key, line.value);
    json.object ("meterAtEnd", meter);
    return json.toString();
}
