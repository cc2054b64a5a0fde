/*
 * Hands byte blocks to StateBytesValidator::check and compares the verdict with the expected one.
 * Text cases go through checkText, which has the text wrapped first, so the verdict is about the
 * text; header cases damage a finished block and use checkBytes. The first test takes its bytes
 * from a live processor and from the preset file it leaves on disk, which ties the tables to data
 * that has to pass. The tables use EXPECT and print the row's name, so one wrong row does not hide
 * the rows after it.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/StateBytesValidator.h"
#include "support/StateChecks.h"

#include <string>

using StateBytesValidator::Verdict;

namespace
{
// Relies on wrapText to supply a header that fits and the closing zero; HeaderMustFitTheBuffer
// asserts that a block wrapped this way passes.
Verdict checkText (const std::string& text)
{
    const auto bytes = StateChecks::wrapText (text);
    return StateBytesValidator::check (bytes.getData(), bytes.getSize());
}

// Takes the block as it is, so a damaged header reaches the validator unrepaired.
Verdict checkBytes (const juce::MemoryBlock& bytes)
{
    return StateBytesValidator::check (bytes.getData(), bytes.getSize());
}

// Writes all start tags and then as many end tags: depth 2 gives "<a><a></a></a>". The tags
// balance at any depth, so depth alone decides the verdict. Depth 0 would give an empty text.
std::string nested (int depth)
{
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += "<a>";
    for (int level = 0; level < depth; ++level)
        text += "</a>";
    return text;
}

// These are 38 characters, the length that the first test compares at offset 8 of a saved block.
const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
} // namespace

// What the plug-in writes (the host's state, a preset, the Default preset on
// disk) is the framework's binary XML and passes: "VC2!", the byte count of
// the text, the text, one zero byte.
TEST (StateBytesValidator, EverythingThePluginWritesPasses)
{
    PluginProcessor processor; // writes the Default preset into the empty root
    // The quotes, the ampersand and the angle brackets have to be escaped by the writer. A raw '<'
    // inside an attribute value is refused, as a row further down shows.
    processor.setStateEntry ("Mastering/Loud & \"clean\" <1>", presetNameKey, extraTypeName);
    processor.setStateEntry (63.5, intensityKey, extraTypeName);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_EQ (checkBytes (state), Verdict::acceptable);

    const auto defaultPreset = PresetStore::getPresetRoot().getChildFile (PresetFiles::defaultPresetFileName());
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (defaultPreset.loadFileAsData (onDisk));
    EXPECT_EQ (checkBytes (onDisk), Verdict::acceptable);

    for (const auto* bytes : { &state, &onDisk })
    {
        // Unsigned, because a signed byte of 0x80 or more would be sign-extended below and
        // overwrite the higher bytes of the count.
        const auto* raw = static_cast<const unsigned char*> (bytes->getData());
        // Eight header bytes and the closing zero make 9, so a larger block holds at least one
        // byte of text. ASSERT stops the test before the reads below could leave the block.
        ASSERT_GT (bytes->getSize(), 9u);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (raw), 4), "VC2!");
        // The lowest byte comes first: 2c 01 00 00 is 0x2c + 1 * 256 = 300, and the whole block
        // then has 309 bytes.
        const auto length = static_cast<size_t> (raw[4] | raw[5] << 8 | raw[6] << 16 | raw[7] << 24);
        EXPECT_EQ (length + 9, bytes->getSize()) << "the count covers the text, not the zero byte";
        EXPECT_EQ (raw[bytes->getSize() - 1], 0);
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (raw) + 8, 38), declaration);
    }
    // Removes what this test caused to be written, so that a later test does not find this Default
    // preset.
    ASSERT_TRUE (PresetStore::getPresetRoot().deleteRecursively());
}

TEST (StateBytesValidator, HeaderMustFitTheBuffer)
{
    const std::string text = "<K48Vorl/>";
    const auto good = StateChecks::wrapText (text);
    // If the undamaged block were refused, the rows that expect badHeader would prove nothing.
    ASSERT_EQ (checkBytes (good), Verdict::acceptable);

    // Stores the count in bytes 4 to 7 of a copy, lowest byte first. The text has 10 bytes: a
    // count of 9 puts the closing zero at index 17, where '>' stands, and a count of 11 needs 20
    // bytes where the block has 19.
    auto withCount = [&] (juce::uint32 count) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i)
            static_cast<unsigned char*> (bytes.getData())[4 + i] = static_cast<unsigned char> (count >> (8 * i));
        return bytes;
    };
    // The index counts from the start of the block, header included, so 0 is the first byte of the
    // magic.
    auto withByte = [&] (size_t index, char value) {
        auto bytes = good;
        static_cast<char*> (bytes.getData())[index] = value;
        return bytes;
    };
    juce::MemoryBlock padded = good;
    padded.append ("trailing", 8);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        Verdict expected;
    };
    // The count of 0xffffffff guards the size arithmetic: adding the 9 bytes of framing in 32 bits
    // would wrap round to 8 and seem to fit. Bytes behind the closing zero are allowed because the
    // count still describes a complete text in front of them.
    const Case cases[] = {
        { "empty", {}, Verdict::badHeader },
        { "header alone", juce::MemoryBlock (good.getData(), 8), Verdict::badHeader },
        { "other magic", withByte (0, 'X'), Verdict::badHeader },
        { "count 0", withCount (0), Verdict::badHeader },
        { "count one short", withCount (static_cast<juce::uint32> (text.size() - 1)), Verdict::badHeader },
        { "count past the end", withCount (static_cast<juce::uint32> (text.size() + 1)), Verdict::badHeader },
        { "count of 4 GB", withCount (0xffffffffu), Verdict::badHeader },
        { "no closing zero", juce::MemoryBlock (good.getData(), good.getSize() - 1), Verdict::badHeader },
        { "bytes after the closing zero", padded, Verdict::acceptable },
    };
    for (const auto& c : cases)
        EXPECT_EQ (checkBytes (c.bytes), c.expected) << c.name;

    // A null pointer with a size that is not zero has to be refused before the first byte is read.
    EXPECT_EQ (StateBytesValidator::check (nullptr, 20), Verdict::badHeader);
}

TEST (StateBytesValidator, SizeIsLimitedToWhatAStateCanBe)
{
    const std::string prefix = "<K48Vorl><EXTRA id=\"x\" value=\"";
    const std::string suffix = "\"/></K48Vorl>";
    // The limit applies to the whole block, so the 9 bytes of framing count too. With 30
    // characters of prefix and 13 of suffix, the fill is maximumBytes - 52 and the block is
    // exactly maximumBytes long; one more character tips it over.
    const auto fill = StateBytesValidator::maximumBytes - 9 - prefix.size() - suffix.size();
    EXPECT_EQ (checkText (prefix + std::string (fill, 'a') + suffix), Verdict::acceptable);
    EXPECT_EQ (checkText (prefix + std::string (fill + 1, 'a') + suffix), Verdict::tooLarge);
    EXPECT_EQ (checkText (prefix + std::string (1 << 20, 'a') + suffix), Verdict::tooLarge);
}

TEST (StateBytesValidator, TextMustBeStrictUtf8)
{
    struct Case
    {
        const char* name;
        std::string value;
        Verdict expected;
    };
    // Overlong means longer than needed: c0 af decodes to 0x2f, a plain slash that fits in one
    // byte. ed a0 80 decodes to U+D800, a surrogate, and f4 90 80 80 to U+110000, one past the
    // highest code point. The zero-byte row passes its length explicitly, since a string built
    // from the bare literal would end after the "a".
    const Case cases[] = {
        { "ASCII", "plain", Verdict::acceptable },
        { "two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x9a", Verdict::acceptable },
        { "highest code point", "\xf4\x8f\xbf\xbf", Verdict::acceptable },
        { "lone continuation", "\x80", Verdict::badText },
        { "never a lead (0xf7)", "\xf7", Verdict::badText },
        { "0xff", "\xff", Verdict::badText },
        { "cut off two-byte", "\xc3", Verdict::badText },
        { "cut off four-byte", "\xf0\x9f\x8e", Verdict::badText },
        { "overlong slash", "\xc0\xaf", Verdict::badText },
        { "overlong three-byte", "\xe0\x80\xaf", Verdict::badText },
        { "overlong four-byte", "\xf0\x80\x80\xaf", Verdict::badText },
        { "surrogate", "\xed\xa0\x80", Verdict::badText },
        { "above U+10FFFF", "\xf4\x90\x80\x80", Verdict::badText },
        { "zero byte", std::string ("a\0b", 3), Verdict::badText },
    };
    // The closing quote follows the value directly, so a cut-off sequence meets a byte that is no
    // continuation byte.
    for (const auto& c : cases)
        EXPECT_EQ (checkText ("<K48Vorl><EXTRA id=\"x\" value=\"" + c.value + "\"/></K48Vorl>"), c.expected) << c.name;

    // A multi-byte sequence cut off by the end of the text (the framework's
    // parser then reads past its terminator).
    EXPECT_EQ (checkText ("<K48Vorl>\xf0\x9f"), Verdict::badText);
}

TEST (StateBytesValidator, MarkupBeyondTheFlatFormatIsRefused)
{
    struct Case
    {
        const char* name;
        std::string text;
        Verdict expected;
    };
    // A std::string, because the rows join it to literals with + and two character pointers cannot
    // be added.
    const std::string d = declaration;
    // Some rows mark both sides of a rule. '>' and '/' may stand inside quotes, while '<' may not.
    // Tags inside a comment are not counted as markup. The declaration is accepted at the very
    // first byte only, so one space before it is enough for a refusal. "close before open" has
    // equal numbers of start and end tags, so comparing totals at the end would miss it.
    const Case cases[] = {
        { "declaration and root", d + "<K48Vorl><PARAM id=\"a\" value=\"1\"/></K48Vorl>", Verdict::acceptable },
        { "no declaration", "<K48Vorl/>", Verdict::acceptable },
        { "comment", "<K48Vorl><!-- <?x?> <a><a> --><PARAM/></K48Vorl>", Verdict::acceptable },
        { "white space", "\n<K48Vorl >\r\n\t<PARAM id = 'a'\tvalue=\"1\" />\n</K48Vorl >\n", Verdict::acceptable },
        { "quoted '>' and '/'", "<K48Vorl a=\"x>/\" b='\"'/>", Verdict::acceptable },
        { "CDATA", "<K48Vorl><![CDATA[x]]></K48Vorl>", Verdict::forbiddenMarkup },
        { "text inside the root", "<K48Vorl>text</K48Vorl>", Verdict::forbiddenMarkup },
        { "text before the root", "x<K48Vorl/>", Verdict::forbiddenMarkup },
        { "name beyond ASCII", "<K48Vorl \xc3\xa9=\"1\"/>", Verdict::forbiddenMarkup },
        { "name starting with a digit", "<1K48Vorl/>", Verdict::forbiddenMarkup },
        { "attribute without a value", "<K48Vorl a/>", Verdict::forbiddenMarkup },
        { "unquoted attribute", "<K48Vorl a=1/>", Verdict::forbiddenMarkup },
        { "attributes run together", "<K48Vorl a=\"1\"b=\"2\"/>", Verdict::forbiddenMarkup },
        { "attribute named twice", "<K48Vorl><PARAM id=\"a\" value=\"21\" value=\"2\"/></K48Vorl>", Verdict::forbiddenMarkup },
        { "eight attributes", "<a b='' c='' d='' e='' f='' g='' h='' i=''/>", Verdict::acceptable },
        { "nine attributes", "<a b='' c='' d='' e='' f='' g='' h='' i='' j=''/>", Verdict::forbiddenMarkup },
        { "end tag with attributes", "<K48Vorl></K48Vorl a=\"1\">", Verdict::forbiddenMarkup },
        { "processing instruction", "<K48Vorl><?x?>a</K48Vorl>", Verdict::forbiddenMarkup },
        { "processing instruction after the declaration", d + "<?x?><K48Vorl/>", Verdict::forbiddenMarkup },
        { "second declaration", d + d + "<K48Vorl/>", Verdict::forbiddenMarkup },
        { "declaration not first", " " + d + "<K48Vorl/>", Verdict::forbiddenMarkup },
        { "unterminated declaration", "<?xml version=\"1.0\"", Verdict::forbiddenMarkup },
        { "DOCTYPE", d + "<!DOCTYPE K48Vorl [<!ENTITY e \"<a/>\">]><K48Vorl>&e;</K48Vorl>", Verdict::forbiddenMarkup },
        { "'<' in an attribute", "<K48Vorl a=\"<b>\"/>", Verdict::forbiddenMarkup },
        { "'<' in a tag", "<K48Vorl <b>/>", Verdict::forbiddenMarkup },
        { "empty tag name", "<>", Verdict::forbiddenMarkup },
        { "unterminated tag", "<K48Vorl a=\"1\"", Verdict::forbiddenMarkup },
        { "unterminated quote", "<K48Vorl a=\"1/>", Verdict::forbiddenMarkup },
        { "unterminated comment", "<K48Vorl><!-- </K48Vorl>", Verdict::forbiddenMarkup },
        { "close before open", "</K48Vorl><K48Vorl>", Verdict::forbiddenMarkup },
    };
    for (const auto& c : cases)
        EXPECT_EQ (checkText (c.text), c.expected) << c.name;
}

TEST (StateBytesValidator, NestingDepthIsLimited)
{
    EXPECT_EQ (checkText (nested (StateBytesValidator::maximumDepth)), Verdict::acceptable);
    EXPECT_EQ (checkText (nested (StateBytesValidator::maximumDepth + 1)), Verdict::tooDeep);
    EXPECT_EQ (checkText (nested (9000)), Verdict::tooDeep);

    // Siblings and empty elements do not add up.
    std::string wide = "<K48Vorl>";
    // This makes 1000 elements side by side, none deeper than level 2. A depth counter that did
    // not go down at "/>" or at an end tag would run past the limit.
    for (int i = 0; i < 500; ++i)
        wide += "<a/><b></b>";
    EXPECT_EQ (checkText (wide + "</K48Vorl>"), Verdict::acceptable);

    // Nine start tags without any end tag: the verdict has to be tooDeep, not a complaint about
    // the missing end tags. Tags with attributes count towards the depth as well.
    std::string openOnly;
    for (int i = 0; i < 9; ++i)
        openOnly += "<a x='1'>";
    EXPECT_EQ (checkText (openOnly), Verdict::tooDeep);
}
