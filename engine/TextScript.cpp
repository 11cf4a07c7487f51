/*
 * Prepares UTF-8 text for shaping by finding its code points, scripts, cluster boundaries, bidi
 * levels and the visual order of runs. The results depend on the arguments and constant tables
 * alone, so calls share no changing state. The cluster functions work in code point indices, and
 * clusterPrefixBytes maps its answer back to bytes through the offsets that decode records.
 * bidiLevels gives each code point a reduced class, rewrites the classes pass by pass and turns
 * what is left into levels. visualRunOrder then works on one level per run and never sees the text
 * itself.
 */
#include "engine/TextScript.h"

#include <algorithm>
#include <iterator>

namespace eng {
namespace {

struct Range {
    char32_t lo, hi;
};

// Scans the whole table with both ends of each row inclusive, so unlike kScripts these tables need
// no order. N is deduced, so a new row needs no other change.
template <size_t N>
bool inAny(const Range (&table)[N], char32_t cp) {
    for (const Range& r : table)
        if (cp >= r.lo && cp <= r.hi) return true;
    return false;
}

// kExtenders attaches the joiner itself to the letter before it; this constant lets clusterStarts
// attach the code point after it as well.
constexpr char32_t kZwj = 0x200D;

// Both ends are inclusive. scriptOf looks at a single row, the last one starting at or before the
// code point, so rows must not overlap: a narrow row inside a wide one would hide the rest of the
// wide one.
struct ScriptRange {
    char32_t lo, hi;
    Script script;
};

// Sorted by start; anything between the rows is decided in scriptOf.
constexpr ScriptRange kScripts[] = {
    {0x0041, 0x005A, Script::Latin},      {0x0061, 0x007A, Script::Latin},      {0x00AA, 0x00AA, Script::Latin},
    {0x00BA, 0x00BA, Script::Latin},      {0x00C0, 0x00D6, Script::Latin},      {0x00D8, 0x00F6, Script::Latin},
    {0x00F8, 0x02AF, Script::Latin},      {0x0300, 0x036F, Script::Inherited},  {0x0370, 0x03FF, Script::Greek},
    {0x0400, 0x052F, Script::Cyrillic},   {0x0530, 0x058F, Script::Armenian},   {0x0590, 0x05FF, Script::Hebrew},
    {0x0600, 0x06FF, Script::Arabic},     {0x0750, 0x077F, Script::Arabic},     {0x08A0, 0x08FF, Script::Arabic},
    {0x0900, 0x097F, Script::Devanagari}, {0x0980, 0x09FF, Script::Bengali},    {0x0E00, 0x0E7F, Script::Thai},
    {0x0E80, 0x0EFF, Script::Lao},        {0x10A0, 0x10FF, Script::Georgian},   {0x1100, 0x11FF, Script::Hangul},
    {0x1AB0, 0x1AFF, Script::Inherited},  {0x1C80, 0x1C8F, Script::Cyrillic},   {0x1CD0, 0x1CFF, Script::Devanagari},
    {0x1DC0, 0x1DFF, Script::Inherited},  {0x1E00, 0x1EFF, Script::Latin},      {0x1F00, 0x1FFF, Script::Greek},
    {0x200C, 0x200D, Script::Inherited},  {0x20D0, 0x20FF, Script::Inherited},  {0x2C60, 0x2C7F, Script::Latin},
    {0x2D00, 0x2D2F, Script::Georgian},   {0x2DE0, 0x2DFF, Script::Cyrillic},   {0x2E80, 0x2FDF, Script::Han},
    {0x3005, 0x3005, Script::Han},        {0x3007, 0x3007, Script::Han},        {0x3021, 0x3029, Script::Han},
    {0x3038, 0x303B, Script::Han},        {0x3040, 0x309F, Script::Hiragana},   {0x30A0, 0x30FF, Script::Katakana},
    {0x3130, 0x318F, Script::Hangul},     {0x31F0, 0x31FF, Script::Katakana},   {0x3400, 0x4DBF, Script::Han},
    {0x4E00, 0x9FFF, Script::Han},        {0xA640, 0xA69F, Script::Cyrillic},   {0xA720, 0xA7FF, Script::Latin},
    {0xA8E0, 0xA8FF, Script::Devanagari}, {0xA960, 0xA97F, Script::Hangul},     {0xAC00, 0xD7FF, Script::Hangul},
    {0xF900, 0xFAFF, Script::Han},        {0xFB1D, 0xFB4F, Script::Hebrew},     {0xFB50, 0xFDFF, Script::Arabic},
    {0xFE00, 0xFE0F, Script::Inherited},  {0xFE20, 0xFE2F, Script::Inherited},  {0xFE70, 0xFEFF, Script::Arabic},
    {0xFF21, 0xFF3A, Script::Latin},      {0xFF41, 0xFF5A, Script::Latin},      {0xFF66, 0xFF9F, Script::Katakana},
    {0xFFA0, 0xFFDC, Script::Hangul},     {0xE0020, 0xE007F, Script::Inherited}, {0xE0100, 0xE01EF, Script::Inherited},
    {0x20000, 0x3134F, Script::Han},
};

// Marks and signs that belong to the letter before them (Unicode's Grapheme_Extend and
// SpacingMark for the scripts above), plus emoji modifiers and tags.
constexpr Range kExtenders[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957},
    {0x0962, 0x0963}, {0x0981, 0x0983}, {0x09BC, 0x09BC}, {0x09BE, 0x09CD}, {0x09D7, 0x09D7}, {0x09E2, 0x09E3},
    {0x0E31, 0x0E31}, {0x0E33, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB3, 0x0EBC}, {0x0EC8, 0x0ECD},
    {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1CD0, 0x1CFF}, {0x1DC0, 0x1DFF}, {0x200C, 0x200D}, {0x20D0, 0x20FF},
    {0xA8E0, 0xA8F1}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

// Not the same set as kExtenders: U+200B is invisible but does not extend a cluster, while U+0301
// extends one and is visible.
constexpr Range kIgnorable[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x200B, 0x200F}, {0x2060, 0x206F},
    {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xE0000, 0xE0FFF},
};

// The 26 flag letters; two in a row make one flag.
bool isRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// Bidi classes, reduced to what the rules below distinguish.
enum class Bidi : uint8_t { L, R, AL, EN, AN, N, NSM };

// The order of the tests matters. Marks and digits also lie inside the Hebrew and Arabic blocks
// tested further down, so they must be taken out first: U+0661 has to come back as AN, not AL.
Bidi bidiOf(char32_t cp) {
    if (extendsCluster(cp)) return Bidi::NSM;
    if ((cp >= '0' && cp <= '9') || (cp >= 0x06F0 && cp <= 0x06F9) || (cp >= 0xFF10 && cp <= 0xFF19)) return Bidi::EN;
    if ((cp >= 0x0660 && cp <= 0x0669) || (cp >= 0x066B && cp <= 0x066C)) return Bidi::AN;
    if ((cp >= 0x0590 && cp <= 0x05FF) || (cp >= 0x07C0 && cp <= 0x085F) || (cp >= 0xFB1D && cp <= 0xFB4F) ||
        (cp >= 0x10800 && cp <= 0x10FFF) || (cp >= 0x1E800 && cp <= 0x1EFFF))
        return Bidi::R;
    if ((cp >= 0x0600 && cp <= 0x07BF) || (cp >= 0x0860 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF))
        return Bidi::AL;
    // Whatever has a script of its own reads left to right, and so does Script::Other. Only Common
    // characters, such as a space, are neutral.
    const Script s = scriptOf(cp);
    return s == Script::Common ? Bidi::N : Bidi::L;
}

bool strongLeft(Bidi b) { return b == Bidi::L; }
bool strongRight(Bidi b) { return b == Bidi::R || b == Bidi::AL; }

// Code points and the byte offset each one starts at.
std::u32string decode(const std::string& text, std::vector<size_t>* offsets) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // Smallest code point that needs 0, 1, 2 or 3 continuation bytes; anything below it was
    // written too long, as C0 80 is for zero. It is read only while ok holds, so extra = -1 never
    // indexes it.
    static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        // The high bits of the lead byte give the number of continuation bytes; -1 marks a byte
        // that cannot start a sequence.
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // Catches a sequence cut off by the end of the text before the loop reads past it. The
        // sign is tested first because -1 must not reach the size_t conversion.
        bool ok = extra >= 0 && i + size_t(extra) < n;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char c = s[i + size_t(k)];
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // One offset for each code point, malformed ones included, so offsets and out stay index
        // for index.
        if (offsets) offsets->push_back(i);
        out.push_back(ok ? cp : char32_t(0xFFFD));
        // After a malformed sequence only one byte is skipped, so a good character behind it
        // survives: E2 41 gives U+FFFD and then 'A'.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) { return decode(text, nullptr); }

// Encodes cp as it is, without the range checks that decode makes, so callers pass a valid code
// point. U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

Script scriptOf(char32_t cp) {
    const ScriptRange* end = std::end(kScripts);
    // The last row starting at or before cp.
    const ScriptRange* it = std::upper_bound(std::begin(kScripts), end, cp,
                                             [](char32_t c, const ScriptRange& r) { return c < r.lo; });
    // The begin test keeps std::prev valid for code points below the first row, such as digits.
    // U+00D7 finds the row ending at U+00D6, misses it by one and falls through to Common below.
    if (it != std::begin(kScripts) && cp <= std::prev(it)->hi) return std::prev(it)->script;
    // Gaps in these blocks hold signs shared by many scripts. Other gaps, such as U+0B95, end up
    // as Other.
    if (cp < 0x0250 || (cp >= 0x2000 && cp <= 0x2BFF) || (cp >= 0x3000 && cp <= 0x303F) ||
        (cp >= 0xFE10 && cp <= 0xFE6F) || (cp >= 0xFF00 && cp <= 0xFF65) || (cp >= 0x1F000 && cp <= 0x1FAFF) ||
        cp == 0xFFFD)
        return Script::Common;
    return Script::Other;
}

const char* scriptTag(Script s) {
    switch (s) {
        case Script::Common: return "Zyyy";
        case Script::Inherited: return "Zinh";
        case Script::Latin: return "Latn";
        case Script::Greek: return "Grek";
        case Script::Cyrillic: return "Cyrl";
        case Script::Armenian: return "Armn";
        case Script::Hebrew: return "Hebr";
        case Script::Arabic: return "Arab";
        case Script::Devanagari: return "Deva";
        case Script::Bengali: return "Beng";
        case Script::Thai: return "Thai";
        case Script::Lao: return "Laoo";
        case Script::Georgian: return "Geor";
        case Script::Hangul: return "Hang";
        case Script::Hiragana: return "Hira";
        case Script::Katakana: return "Kana";
        case Script::Han: return "Hani";
        case Script::Other: return "Zzzz";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new script lacks a tag.
    return "Zzzz";
}

bool extendsCluster(char32_t cp) { return inAny(kExtenders, cp); }
bool isDefaultIgnorable(char32_t cp) { return inAny(kIgnorable, cp); }
// Skin tones are left out because they modify the picture before them and count as extenders.
bool isEmojiPicture(char32_t cp) { return cp >= 0x1F000 && cp <= 0x1FAFF && !(cp >= 0x1F3FB && cp <= 0x1F3FF); }

// The closing entry makes cluster k the span from starts[k] to starts[k + 1]. 'e', U+0301, 'x'
// gives {0, 2, 3}; empty text gives {0}.
std::vector<size_t> clusterStarts(const std::u32string& cps) {
    std::vector<size_t> starts;
    int flagLetters = 0;  // regional indicators in the current cluster
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        // A mark at the very start has nothing to join and opens a cluster itself.
        bool joins = i > 0 && (extendsCluster(cp) || cps[i - 1] == kZwj);
        // Only the second flag letter joins, so four in a row give two flags: {0, 2, 4}.
        if (i > 0 && isRegionalIndicator(cp) && flagLetters == 1) joins = true;
        if (!joins) {
            starts.push_back(i);
            flagLetters = 0;
        }
        // Counted after the reset above, so the letter that opens a cluster counts as its first.
        if (isRegionalIndicator(cp)) ++flagLetters;
    }
    starts.push_back(cps.size());
    return starts;
}

size_t clusterPrefixBytes(const std::string& text, size_t clusters) {
    std::vector<size_t> offsets;
    const std::vector<size_t> starts = clusterStarts(decode(text, &offsets));
    // starts holds one entry more than there are clusters. When all of them fit, the whole text is
    // returned, which also avoids looking up the closing entry, for which there is no offset. For
    // 'e', U+0301, 'x' and one cluster, starts[1] is 2 and offsets[2] is 3 bytes.
    return clusters + 1 >= starts.size() ? text.size() : offsets[starts[clusters]];
}

// The closing entry is not a cluster; it is present even for empty text, so the subtraction cannot
// wrap.
size_t clusterCount(const std::string& text) { return clusterStarts(decodeUtf8(text)).size() - 1; }

// The passes depend on their order, since each reads classes the one before has rewritten. Three
// Latin letters, a space and three Hebrew letters give 0 0 0 0 1 1 1.
std::vector<uint8_t> bidiLevels(const std::u32string& cps) {
    const size_t n = cps.size();
    std::vector<Bidi> cls(n);
    for (size_t i = 0; i < n; ++i) cls[i] = bidiOf(cps[i]);

    // Text without any strong letter, such as "123", stays left-to-right.
    uint8_t para = 0;
    for (Bidi b : cls) {
        if (strongLeft(b)) break;
        if (strongRight(b)) {
            para = 1;
            break;
        }
    }
    // Stands in for the missing neighbour at both ends of the line, so edge neutrals follow the
    // paragraph.
    const Bidi sos = para ? Bidi::R : Bidi::L;
    // W1: a mark takes the class of what it sits on.
    for (size_t i = 0; i < n; ++i)
        if (cls[i] == Bidi::NSM) cls[i] = i == 0 ? sos : cls[i - 1];
    // W2, W3: digits after Arabic letters are Arabic numbers; Arabic letters are right-to-left.
    // W7: digits after left-to-right letters are left-to-right.
    Bidi lastStrong = sos;
    // Must run while AL is still distinct from R: a digit after AL becomes AN, but after R it
    // stays EN.
    for (size_t i = 0; i < n; ++i) {
        if (cls[i] == Bidi::L || cls[i] == Bidi::R || cls[i] == Bidi::AL) lastStrong = cls[i];
        if (cls[i] == Bidi::EN && lastStrong == Bidi::AL) cls[i] = Bidi::AN;
        else if (cls[i] == Bidi::EN && lastStrong == Bidi::L) cls[i] = Bidi::L;
    }
    for (Bidi& b : cls)
        if (b == Bidi::AL) b = Bidi::R;
    // N1, N2: neutrals between two equal directions take it, others the paragraph's.
    auto sideOf = [](Bidi b) { return b == Bidi::L ? Bidi::L : Bidi::R; };  // numbers count as R here
    for (size_t i = 0; i < n;) {
        if (cls[i] != Bidi::N) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && cls[j] == Bidi::N) ++j;
        const Bidi before = i == 0 ? sos : sideOf(cls[i - 1]);
        const Bidi after = j == n ? sos : sideOf(cls[j]);
        // A space between two Hebrew words becomes R even in a left-to-right paragraph, so both
        // words are reversed as one stretch. Between a Latin and a Hebrew word it follows the
        // paragraph.
        const Bidi take = before == after ? before : sos;
        for (size_t k = i; k < j; ++k) cls[k] = take;
        i = j;
    }
    // I1, I2.
    std::vector<uint8_t> levels(n, para);
    for (size_t i = 0; i < n; ++i) {
        // Numbers sit one level above right-to-left letters, so they are reversed twice and their
        // digits still read left to right. In a right-to-left paragraph Latin letters get level 2
        // for the same reason.
        if (para == 0) levels[i] = cls[i] == Bidi::R ? 1 : (cls[i] == Bidi::EN || cls[i] == Bidi::AN) ? 2 : 0;
        else levels[i] = cls[i] == Bidi::R ? 1 : 2;
    }
    return levels;
}

// Returns indices into runLevels, leftmost run first. For {1, 2, 2} the pass at level 2 gives 0 2
// 1 and the pass at level 1 gives 1 2 0: the two level-2 runs keep their order.
std::vector<size_t> visualRunOrder(const std::vector<uint8_t>& runLevels) {
    std::vector<size_t> order(runLevels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (order.empty()) return order;
    // With no odd level, lowestOdd stays 255, the loop below does not run and the logical order is
    // kept.
    uint8_t highest = 0, lowestOdd = 255;
    for (uint8_t l : runLevels) {
        highest = std::max(highest, l);
        if (l % 2) lowestOdd = std::min(lowestOdd, l);
    }
    // L2: from the highest level down to the lowest odd one, reverse every stretch at that level
    // or above.
    for (int level = highest; level >= int(lowestOdd) && level > 0; --level) {
        for (size_t i = 0; i < order.size();) {
            // Levels are looked up through order, because a stretch is what is adjacent after the
            // earlier reversals, not in the input.
            if (runLevels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && runLevels[order[j]] >= level) ++j;
            std::reverse(order.begin() + long(i), order.begin() + long(j));
            i = j;
        }
    }
    return order;
}

}  // namespace eng
