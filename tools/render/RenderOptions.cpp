/*
 * Turns command-line arguments into a RenderOptions or a single error message, and builds the help
 * text. Parsing runs in two stages: a loop takes the options one by one and collects the remaining
 * arguments as file names, then the file names are checked against the chosen mode. The first
 * problem found ends the parsing. No audio file is opened here; names, numbers, layouts and output
 * extensions are checked, while anything that depends on the input's contents is left to the
 * render command. The help text takes its layout lists from the same tables the renderer uses.
 */
#include "RenderOptions.h"

#include "ChannelLayouts.h"
#include "FileChannelOrder.h"
#include "OutputAudioFile.h"
#include "processor/ParameterRanges.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr int minimumBlockSize = 1;
constexpr int maximumBlockSize = 65536;
// The limits come from the plug-in's parameter ranges, so the command line follows when those
// change.
constexpr double minimumDriveDb = ParameterRanges::drive.minimum;
constexpr double maximumDriveDb = ParameterRanges::drive.maximum;
constexpr double maximumTrimDb = ParameterRanges::trim.maximum;

// The position in this array is the flavor's parameter value. readFlavor() and flavorName() both
// depend on that order and on there being three entries.
const char* const flavorNames[] = { "VINTAGE", "MODERN", "SHARP" };

// A number that is all number: "6", "-1.5", "0.25"; not "6dB" or "".
std::optional<double> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    // strtod would also accept "inf", "nan" and hexadecimal numbers; limiting the characters first
    // keeps those out.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    // start and end point into the text held by trimmed, which therefore has to outlive them.
    const auto* start = trimmed.toRawUTF8();
    char* end = nullptr;
    const auto value = std::strtod (start, &end);
    // Catches what the character check lets through: "+-" yields no number at all, "1-2" stops at
    // the second sign, and "1e999" overflows to infinity.
    if (end == start || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<int> readWholeNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        return std::nullopt;
    // Nine digits reach at most 999999999, which fits an int, so the conversion below cannot
    // overflow. Leading zeros count towards the nine.
    if (trimmed.length() > 9)
        return std::nullopt;
    return trimmed.getIntValue();
}

std::optional<int> readFlavor (const juce::String& text)
{
    // Accepts a name in any case or its index as text, so "modern", "MODERN" and "1" all give 1.
    for (int index = 0; index < 3; ++index)
        if (text.equalsIgnoreCase (flavorNames[index]) || text == juce::String (index))
            return index;
    return std::nullopt;
}

juce::File fileFromArgument (const juce::String& path)
{
    // A relative path is taken from the current folder; an absolute one is used as it is.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// A comma-separated list broken into lines of the help text's width; the
// first line starts at column firstColumn, later ones are indented.
juce::String wrapList (const juce::StringArray& items, int firstColumn, int indent)
{
    constexpr int width = 80;
    juce::String text;
    auto column = firstColumn;
    for (int i = 0; i < items.size(); ++i)
    {
        const auto item = items[i] + (i + 1 < items.size() ? "," : "");
        // The 1 is the space before the item, and the item's length includes its comma. From
        // column 70 an item of 9 characters just fits (70 + 1 + 9 = 80), while one of 10 moves to
        // the next line. The first item is never moved, since a break there would leave its line
        // without an entry.
        if (i > 0 && column + 1 + item.length() > width)
        {
            text << "\n"
                 << juce::String::repeatedString (" ", indent);
            column = indent;
        }
        else if (i > 0)
        {
            text << " ";
            ++column;
        }
        text << item;
        column += item.length();
    }
    return text;
}

// Which file channel is which speaker, for every layout chosen by count:
// one line per layout, "1 L  2 R  3 C ...", wrapped under its first entry.
juce::String fileOrderTable()
{
    constexpr int width = 80, indent = 10;
    juce::String text;
    for (const auto& layout : ChannelLayouts::defaultLayouts())
    {
        // The standard order is put into the same form as a mapping read from a real file, so
        // describeFileOrder() can word both the help table and the report. Each entry holds the
        // layout channel that the file channel at that position feeds.
        FileChannelOrder::Mapping standard;
        for (const auto type : FileChannelOrder::standardFileOrder (layout.channels))
            standard.layoutChannelOfFileChannel.push_back (layout.channels.getChannelIndexForType (type));

        auto line = "  " + layout.name.paddedRight (' ', indent - 2);
        for (const auto& entry : FileChannelOrder::describeFileOrder (layout.channels, standard))
        {
            // The length of the text after the last newline. On the first line there is no newline
            // and lastIndexOfChar() returns -1, which makes this the whole length.
            const auto lastLineLength = line.length() - line.lastIndexOfChar ('\n') - 1;
            // A line no longer than the indent has no entry yet, so it gets neither a break nor a
            // separator. After that, two spaces and the entry must fit in 80 columns: from 70, an
            // entry of 8 characters fits and one of 9 wraps.
            if (lastLineLength > indent && lastLineLength + 2 + entry.length() > width)
                line << "\n"
                     << juce::String::repeatedString (" ", indent);
            else if (lastLineLength > indent)
                line << "  ";
            line << entry;
        }
        text << line << "\n";
    }
    return text;
}

ParsedOptions failure (const juce::String& message)
{
    return { std::nullopt, message };
}
} // namespace

juce::String flavorName (int flavor)
{
    // A value outside 0 to 2 gives "?" instead of reading past the array.
    return juce::isPositiveAndBelow (flavor, 3) ? flavorNames[flavor] : "?";
}

ParsedOptions parseRenderOptions (const juce::StringArray& arguments)
{
    RenderOptions options;
    juce::StringArray positional;
    juce::String saveDemoPath;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        // "--name=value" and "--name value" both work.
        auto name = argument;
        juce::String value;
        bool hasInlineValue = false;
        // Only arguments starting with "--" are split, and at the first "=". A file called
        // "a=b.wav" stays whole, and "--save-demo=a=b.wav" yields the value "a=b.wav".
        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // Without an inline value this consumes the next argument by advancing the loop's index,
        // so it may be called only once per option. The next argument is taken whatever it looks
        // like, which is what lets "--trim -6" work.
        const auto takeValue = [&]() -> std::optional<juce::String> {
            if (hasInlineValue)
                return value;
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };

        // A flag written with a value, such as "--json=1", does not match and ends up as an
        // unknown option further down.
        const auto isFlag = [&] (const char* flagName) {
            return name == flagName && ! hasInlineValue;
        };

        // Help wins over everything after it, which is not looked at. A mistake in an earlier
        // argument has already returned its own error.
        if (isFlag ("--help") || isFlag ("-h"))
        {
            options.mode = RenderOptions::Mode::help;
            return { options, {} };
        }
        if (isFlag ("--demo"))
        {
            options.useDemoInput = true;
            continue;
        }
        if (isFlag ("--double"))
        {
            options.doublePrecision = true;
            continue;
        }
        if (isFlag ("--compensate-latency")) // the default; still taken
        {
            options.compensateLatency = true;
            continue;
        }
        if (isFlag ("--no-latency-compensation"))
        {
            options.compensateLatency = false;
            continue;
        }
        if (isFlag ("--json"))
        {
            options.json = true;
            continue;
        }
        if (isFlag ("--bypass"))
        {
            options.bypass = true;
            continue;
        }

        // An option that takes a value has to be listed here as well as in the chain below; the
        // chain's last branch handles --save-demo and would catch a name that has no branch of its
        // own.
        const bool takesValue = name == "--drive" || name == "--flavor" || name == "--trim"
            || name == "--block" || name == "--layout" || name == "--save-demo";
        if (takesValue)
        {
            const auto given = takeValue();
            if (! given.has_value())
                return failure (name + " needs a value");

            if (name == "--drive")
            {
                const auto drive = readNumber (*given);
                if (! drive.has_value() || *drive < minimumDriveDb || *drive > maximumDriveDb)
                    return failure ("--drive takes a value in dB from " + juce::String (minimumDriveDb) + " to "
                                    + juce::String (maximumDriveDb) + ", not \"" + *given + "\"");
                options.driveDb = (float) *drive;
            }
            else if (name == "--flavor")
            {
                const auto flavor = readFlavor (*given);
                if (! flavor.has_value())
                    return failure ("--flavor takes vintage, modern or sharp, not \"" + *given + "\"");
                options.flavor = *flavor;
            }
            else if (name == "--trim")
            {
                // The plug-in shows Trim as a negative number; either sign
                // means that much attenuation.
                const auto trim = readNumber (*given);
                // The limit applies to the size of the number, and the size is what is stored:
                // "-6" and "6" both give 6, so trimDb is never negative.
                if (! trim.has_value() || std::abs (*trim) > maximumTrimDb)
                    return failure ("--trim takes an attenuation in dB from 0 to " + juce::String (maximumTrimDb) + ", not \""
                                    + *given + "\"");
                options.trimDb = (float) std::abs (*trim);
            }
            else if (name == "--block")
            {
                const auto block = readWholeNumber (*given);
                if (! block.has_value() || *block < minimumBlockSize || *block > maximumBlockSize)
                    return failure ("--block takes a block size from " + juce::String (minimumBlockSize) + " to "
                                    + juce::String (maximumBlockSize) + " samples, not \"" + *given + "\"");
                options.blockSize = *block;
            }
            else if (name == "--layout")
            {
                // The lookup only proves that the name exists. The name itself is stored, and the
                // render command looks it up again to compare the layout with the input's channel
                // count.
                if (! ChannelLayouts::forName (*given).has_value())
                    return failure ("unknown layout \"" + *given + "\"; known layouts: "
                                    + ChannelLayouts::knownNames().joinIntoString (", "));
                options.layoutName = *given;
            }
            else
            {
                // An empty saveDemoPath means the option was not given, so an empty value, as in
                // "--save-demo=", is refused here and cannot be mistaken for that.
                if (given->isEmpty())
                    return failure ("--save-demo needs a file name");
                saveDemoPath = *given;
            }
            continue;
        }

        // A lone "-" counts as a file name. Other names that begin with a dash need a path in
        // front, such as "./-take.wav".
        if (argument.startsWith ("-") && argument != "-")
            return failure ("unknown option \"" + argument + "\" (see --help)");

        positional.add (argument);
    }

    // Saving the demo needs no input, so it is settled before the file names are counted. Having
    // --demo or other file names beside it is an error.
    if (saveDemoPath.isNotEmpty())
    {
        if (! positional.isEmpty() || options.useDemoInput)
            return failure ("--save-demo takes no other files");
        options.mode = RenderOptions::Mode::saveDemo;
        options.outputFile = fileFromArgument (saveDemoPath);
        if (! OutputAudioFile::formatForName (options.outputFile).has_value())
            return failure (OutputAudioFile::unsupportedExtensionMessage (options.outputFile));
        return { options, {} };
    }

    // The demo replaces the input file, leaving the output as the only name. In both cases the
    // output is the last one, at index filesExpected - 1.
    const int filesExpected = options.useDemoInput ? 1 : 2;
    if (positional.size() != filesExpected)
    {
        if (options.useDemoInput)
            return failure ("--demo takes one file, the output (see --help)");
        return failure (positional.isEmpty() ? "no input and output files given (see --help)"
                                             : "expected an input and an output file (see --help)");
    }

    if (! options.useDemoInput)
        options.inputFile = fileFromArgument (positional[0]);
    options.outputFile = fileFromArgument (positional[filesExpected - 1]);

    // Both paths are absolute by now, so a name given relative to the current folder and the same
    // name in full compare as equal.
    if (! options.useDemoInput && options.inputFile == options.outputFile)
        return failure ("the output file must not be the input file");
    // Checked again by the render command, but a bad extension found here is reported before the
    // input is opened.
    if (! OutputAudioFile::formatForName (options.outputFile).has_value())
        return failure (OutputAudioFile::unsupportedExtensionMessage (options.outputFile));

    return { options, {} };
}

juce::String renderUsageText()
{
    juce::StringArray layoutsByCount;
    for (const auto& layout : ChannelLayouts::defaultLayouts())
        layoutsByCount.add (juce::String (layout.channels.size()) + " " + layout.name);

    // The list of layouts starts at column 31 because the text before it ends with 24 spaces and
    // "count: ", which is 7 more; its further lines are indented by the same 24. Changing that
    // wording means changing the two numbers. The ranges and defaults of the options are typed out
    // in this text, so they have to be edited by hand when the limits above or the defaults in
    // RenderOptions change.
    return juce::String (
               "Usage: k48vorl-render [options] INPUT OUTPUT.wav|.aif|.aiff\n"
               "       k48vorl-render [options] --demo OUTPUT.wav|.aif|.aiff\n"
               "       k48vorl-render --save-demo FILE.wav|.aif|.aiff\n"
               "\n"
               "Renders a WAV or AIFF file through the K48 Vorl clipper, block by block as a\n"
               "host plays it, writes the result with 32-bit float samples (same rate, length\n"
               "and channels) and prints figures of the whole file and the plug-in's meters.\n"
               "\n"
               "Parameters (not given: the parameter's default; a saved Default preset is\n"
               "not applied):\n"
               "  --drive DB            drive, 0 to 18 dB (default 0)\n"
               "  --flavor NAME         vintage, modern or sharp (default modern)\n"
               "  --trim DB             output attenuation, 0 to 30 dB (default 0; -6 and 6\n"
               "                        both mean 6 dB down)\n"
               "  --bypass              the plug-in's Bypass switch on\n"
               "\n"
               "Host:\n"
               "  --layout NAME         speaker layout of the file's channels, one of those the\n"
               "                        plug-in accepts; by default chosen from the channel\n"
               "                        count: ")
        + wrapList (layoutsByCount, 31, 24)
        + "\n"
          "  --block N             host block size in samples (default 512; the last block\n"
          "                        of the file may be shorter)\n"
          "  --double              64-bit processing (default: 32-bit blocks)\n"
          "  --no-latency-compensation\n"
          "                        the host's view: the output starts as late as the\n"
          "                        plug-in's latency (3 samples, in Bypass as well) and its\n"
          "                        last samples stay in the plug-in. By default the latency\n"
          "                        is compensated: the output is shifted back and the tail\n"
          "                        flushed, so it lines up with the input sample for\n"
          "                        sample. The output always has the input's length.\n"
          "\n"
          "File channels: a WAVE file's channel mask says which speaker each channel is;\n"
          "a file without one is taken in the standard order for its layout (below).\n"
          "Lrs Rrs are the mask's back pair (BL BR), Lss Rss its side pair (SL SR); a quad\n"
          "or 5.x file may name its surround pair either way, a 7.1.2 file its tops as\n"
          "TFL TFR. A mask that does not fit the layout is an error. A WAV output keeps\n"
          "the input's channel order and its mask as it is (mono and stereo too; no mask\n"
          "when the input has none). AIFF has no mask.\n"
        + fileOrderTable()
        + "\n"
          "Input and output:\n"
          "  --demo                render built-in demo material (8 s of drums, bass and\n"
          "                        pads, stereo, 48 kHz, peaking near 0 dBFS) instead of a file\n"
          "  --save-demo FILE      write the unprocessed demo material to FILE and stop\n"
          "  --json                print the report as one JSON object (\"wholeFile\" holds\n"
          "                        the figures of the whole file)\n"
          "  --help                this text\n"
          "\n"
          "Input: WAV (8 to 32-bit integer, 32 and 64-bit float; RIFF, RF64, BW64) and\n"
          "AIFF. The output's extension names its format: .wav (RF64 above 4 GiB), .aif\n"
          "or .aiff (AIFF-C); a name without one is WAV. A WAV output carries a WAV\n"
          "input's metadata (bext with its time reference, LIST INFO, iXML, cue, smpl).\n"
          "\n"
          "A regular output file is written beside its target under a hidden temporary\n"
          "name and moved into place only when the whole render succeeded; it keeps the\n"
          "old file's permissions, and a read-only file is refused. A named pipe,\n"
          "character device or socket is written directly, in order; a symbolic link is\n"
          "followed and kept. SIGINT, SIGTERM and SIGHUP remove the temporary file.\n"
          "Exit status: 0 on success, 1 when the render fails, 2 for a bad command line,\n"
          "130, 143 or 129 when interrupted by SIGINT, SIGTERM or SIGHUP.\n";
}
