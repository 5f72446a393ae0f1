// The poem texts, checked against the demo voice's kana readings (scripts/demo-voice/readings.txt,
// copied into the fixtures): every line of every poem must read, kanji by kanji and kana by kana,
// as the same line of the same card's reading. The kanji are read through the small dictionary
// below, which holds only the readings they take in these poems; the kana are read from their
// historical spelling into modern sounds (は as わ, てふ as ちょう, む as ん, ...). A poem under
// the wrong number, a line left out, moved or doubled, a wrong or missing kana, or a kanji that
// does not read as the line is read all fail the check. It cannot see a kanji swapped for another
// that has the same reading here, nor a modern spelling in place of a historical one (におい for
// にほひ sounds the same).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cards/card_table.h"
#include "cards/poem_table.h"
#include "support/test_support.h"

namespace {

typedef std::u32string Text;

Text decode_utf8(const std::string& s)
{
    Text out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = (unsigned char)s[i];
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | ((unsigned char)s[i + k] & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::string encode_utf8(const Text& t)
{
    std::string out;
    for (char32_t c : t) {
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The program's CP932 text as code points.
Text text_of_sjis(const char* sjis) { return decode_utf8(u8(sjis)); }

std::vector<Text> split(const Text& t, char32_t by)
{
    std::vector<Text> parts(1);
    for (char32_t c : t) {
        if (c == by) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

bool is_hiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }

// The readings, in historical kana, that the kanji of the poems take there and no others: words
// read as a whole first, then single kanji with each reading they take (voiced where a compound
// voices them). Kanji and their okurigana are parted as the poems part them (咲く: 咲 is さ).
const char32_t KANJI_READINGS[] =
    // Words read as a whole
    U"難波:なには 紅葉:もみぢ 今日:けふ 今朝:けさ 今年:ことし 海人:あま 陸奥:みちのく "
    U"男女川:みなのがは 春日:かすが 逢坂:あふさか 高砂:たかさご 手向:たむけ 網代木:あじろぎ "
    U"瀬々:せぜ 村雨:むらさめ 百敷:ももしき 浅茅生:あさぢふ 橋立:はしだて "
    // Single kanji
    U"津:づ 咲:さ 花:はな 冬:ふゆ 今:いま 春:はる 秋:あき 田:た 庵:いほ 苫:とま "
    U"衣:ころも 手:で,た 露:つゆ 過:す 夏:なつ 来:き,こ 白:しろ,しら 妙:たへ 天:あま 香:か "
    U"具:ぐ 山:やま 鳥:とり,どり 尾:を 夜:よ,よる 寝:ね,ぬ 子:ご 浦:うら 出:い,で 見:み "
    U"富:ふ 士:じ 高:たか 嶺:ね 雪:ゆき 降:ふ 奥:おく 踏:ふ 分:わ 鳴:な 鹿:しか 声:こゑ "
    U"聞:き 時:とき 悲:かな 渡:わた 橋:はし 置:お 霜:しも 更:ふ 原:はら 三:み 笠:かさ "
    U"月:つき 都:みやこ 住:す,すみ 世:よ 人:ひと,びと 色:いろ 身:み 行:ゆ 帰:かへ 別:わか "
    U"知:し 関:せき 八:や 十:そ 島:しま,じま 漕:こ 告:つ 釣:つり 舟:ぶね,ふな 風:かぜ "
    U"雲:くも 通:かよ 路:ぢ 吹:ふ 閉:と 姿:すがた 筑:つく 波:なみ,ば 峰:みね 落:お "
    U"恋:こひ,こ 淵:ふち 誰:たれ 乱:みだ 我:われ 君:きみ 野:の 若:わか 菜:な 摘:つ "
    U"生:お 神:かみ 代:よ 竜:たつ 川:かは,がは 水:みづ 江:え 岸:きし 寄:よ 夢:ゆめ "
    U"目:め 潟:がた 短:みじか 芦:あし 間:ま 逢:あ 同:おな 言:い 長:なが 有:あり 明:あけ,あ "
    U"待:ま 草:くさ,ぐさ 木:き 嵐:あらし 一:ひと 幣:ぬさ 取:と 錦:にしき 名:な 負:お "
    U"小:を 倉:ぐら 心:こころ,ごころ 葉:は,ば 流:なが 泉:いづみ 里:さと,ざと 寂:さび 折:を "
    U"初:はつ 菊:ぎく 暁:あかつき 憂:う 朝:あさ 吉:よし 光:ひかり 日:ひ 散:ち 松:まつ "
    U"昔:むかし 友:とも 宵:よひ 宿:やど 玉:たま 忘:わす 誓:ちか 命:いのち 惜:を 篠:しの "
    U"問:と 契:ちぎ 袖:そで 末:すゑ 越:こ 絶:た 恨:うら 思:おも 立:た 由:ゆ 良:ら 門:と,かど 道:みち "
    U"重:へ 葎:むぐら 岩:いは 御:み 垣:かき 守:もり 衛:ゑ 火:ひ 燃:も 昼:ひる 消:き "
    U"暮:く,ぐ 嘆:なげ 久:ひさ 限:かぎ 滝:たき 音:おと 隠:がく 半:は 馬:ま 猪:ゐ 笹:ささ "
    U"遠:とほ 大:おほ 奈:な 九:ここの 宇:う 治:ぢ 霧:きり,ぎり 瀬:せ 朽:く 桜:さくら,ざくら "
    U"枕:まくら 室:むろ 夕:ゆふ 稲:いな 師:し 浜:はま 上:へ 外:と 霞:かすみ 祈:いの 居:ゐ "
    U"沖:おき 淡:あは 千:ち 幾:いく 覚:ざ 須:す 磨:ま 影:かげ 黒:くろ 髪:かみ 方:かた "
    U"残:のこ 堪:た 涙:なみだ 中:なか 入:い 閨:ねや 顔:がほ 真:ま 緒:を 忍:しの 弱:よわ "
    U"雄:を 濡:ぬ 変:か 潮:しほ 干:ひ 石:いし 常:つね 渚:なぎさ 綱:つな 寒:さむ 打:う "
    U"民:たみ 杣:そま 墨:すみ 染:ぞめ 庭:には 焼:や 藻:も 塩:しほ 古:ふる 軒:のき 端:ば";

typedef std::map<Text, std::vector<Text>> Dictionary;

const Dictionary& dictionary()
{
    static Dictionary words;
    if (words.empty())
        for (const Text& entry : split(KANJI_READINGS, U' ')) {
            std::vector<Text> parts = split(entry, U':');
            EXPECT_EQ(parts.size(), 2u) << encode_utf8(entry);
            EXPECT_EQ(words.count(parts[0]), 0u) << "read twice: " << encode_utf8(parts[0]);
            if (parts.size() == 2) words[parts[0]] = split(parts[1], U',');
        }
    return words;
}

// Every way the line can be read in historical kana, kanji through the dictionary (a word read
// as a whole before the single kanji in it). `unread` gets a kanji that has no reading.
void readings_of(const Text& line, size_t at, const Text& so_far, std::vector<Text>& out, Text& unread)
{
    if (at == line.size()) {
        out.push_back(so_far);
        return;
    }
    if (is_hiragana(line[at])) return readings_of(line, at + 1, so_far + line[at], out, unread);
    bool read = false;
    for (size_t n = 4; n >= 1; --n) {
        if (at + n > line.size()) continue;
        auto found = dictionary().find(line.substr(at, n));
        if (found == dictionary().end()) continue;
        read = true;
        for (const Text& r : found->second) readings_of(line, at + n, so_far + r, out, unread);
    }
    if (!read) unread = line.substr(at, 1);
}

// How historical spellings are sounded in the modern kana of the readings; any kana also stands
// for itself. ちはやぶる keeps its は and まだひぬ its ひ, so each of these is a choice.
const std::pair<Text, Text> SPELLINGS[] = {
    {U"てふ", U"ちょう"}, {U"けふ", U"きょう"}, {U"あふ", U"おう"}, {U"あふ", U"おお"},
    {U"は", U"わ"}, {U"ひ", U"い"}, {U"ふ", U"う"}, {U"へ", U"え"}, {U"ほ", U"お"},
    {U"ゐ", U"い"}, {U"ゑ", U"え"}, {U"を", U"お"}, {U"づ", U"ず"}, {U"ぢ", U"じ"}, {U"む", U"ん"},
};

// Whether the historical kana from `i` sound as the modern kana from `j` (the whole of them, or
// only their beginning with `prefix`).
bool sounds_as(const Text& old, size_t i, const Text& modern, size_t j, bool prefix)
{
    if (i == old.size()) return prefix || j == modern.size();
    if (j < modern.size() && old[i] == modern[j] && sounds_as(old, i + 1, modern, j + 1, prefix)) return true;
    for (const auto& spelling : SPELLINGS)
        if (old.compare(i, spelling.first.size(), spelling.first) == 0 &&
            modern.compare(j, spelling.second.size(), spelling.second) == 0 &&
            sounds_as(old, i + spelling.first.size(), modern, j + spelling.second.size(), prefix))
            return true;
    return false;
}

// Empty when a line of a poem (kanji and historical kana) reads as `reading` (modern kana), or
// else what is wrong.
std::string line_fault(const Text& line, const Text& reading)
{
    std::vector<Text> ways;
    Text unread;
    readings_of(line, 0, Text(), ways, unread);
    for (const Text& way : ways)
        if (sounds_as(way, 0, reading, 0, false)) return "";
    if (!unread.empty()) return "no reading for " + encode_utf8(unread);
    return encode_utf8(line) + " (read " + encode_utf8(ways.empty() ? Text() : ways[0]) + ") is not read " +
           encode_utf8(reading);
}

// Empty when a verse (lines parted by spaces) reads line by line as the reading's verse.
std::string verse_fault(const Text& verse, const Text& reading, size_t line_count)
{
    std::vector<Text> lines = split(verse, U' ');
    std::vector<Text> read = split(reading, U' ');
    if (lines.size() != line_count || read.size() != line_count)
        return encode_utf8(verse) + " / " + encode_utf8(reading) + ": expected " + std::to_string(line_count) +
               " lines each";
    for (size_t k = 0; k < line_count; ++k) {
        std::string fault = line_fault(lines[k], read[k]);
        if (!fault.empty()) return "line " + std::to_string(k + 1) + ": " + fault;
    }
    return "";
}

struct Reading {
    Text upper, lower;
};

// The demo voice's readings, card 0..100.
std::vector<Reading> demo_readings()
{
    std::vector<Reading> readings;
    std::vector<Text> lines = split(decode_utf8(read_text(fixture_path("demo-readings.txt"))), U'\n');
    for (const Text& line : lines) {
        if (line.empty()) continue;
        std::vector<Text> fields = split(line, U'\t');
        EXPECT_EQ(fields.size(), 3u) << encode_utf8(line);
        EXPECT_EQ(encode_utf8(fields[0]), std::to_string(1000 + readings.size()).substr(1));
        if (fields.size() == 3) readings.push_back({fields[1], fields[2]});
    }
    EXPECT_EQ(readings.size(), (size_t)CARD_COUNT + 1);
    return readings;
}

}  // namespace

// The check itself: it must pass the right poem and fail each kind of fault it stands for.
TEST(PoemCheck, TellsTheRightPoemFromAWrongOne)
{
    struct Case {
        const char32_t* verse;
        const char32_t* reading;
        bool reads;
    };
    const Case cases[] = {
        {U"秋の田の かりほの庵の 苫をあらみ", U"あきのたの かりおのいおの とまをあらみ", true},
        {U"逢ふことの 絶えてしなくは なかなかに", U"おおことの たえてしなくわ なかなかに", true},
        {U"恋すてふ わが名はまだき 立ちにけり", U"こいすちょう わがなわまだき たちにけり", true},
        // Another card's verse under this number.
        {U"春過ぎて 夏来にけらし 白妙の", U"あきのたの かりおのいおの とまをあらみ", false},
        // A line left out, or two lines swapped.
        {U"秋の田の 苫をあらみ", U"あきのたの かりおのいおの とまをあらみ", false},
        {U"秋の田の 苫をあらみ かりほの庵の", U"あきのたの かりおのいおの とまをあらみ", false},
        // A wrong kana, a kanji read otherwise, a kanji with no reading here.
        {U"秋の田の かりほの庵を 苫をあらみ", U"あきのたの かりおのいおの とまをあらみ", false},
        {U"秋の日の かりほの庵の 苫をあらみ", U"あきのたの かりおのいおの とまをあらみ", false},
        {U"秋の畑の かりほの庵の 苫をあらみ", U"あきのたの かりおのいおの とまをあらみ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verse_fault(c.verse, c.reading, 3).empty(), c.reads) << encode_utf8(c.verse);
}

TEST(PoemTable, EveryPoemReadsAsItsCardsReading)
{
    std::vector<Reading> readings = demo_readings();
    ASSERT_EQ(readings.size(), (size_t)CARD_COUNT + 1);
    for (int32_t card = 0; card <= CARD_COUNT; ++card) {
        const PoemText& poem = POEM_TABLE[card];
        EXPECT_EQ(verse_fault(text_of_sjis(poem.upper), readings[card].upper, 3), "") << "card " << card;
        EXPECT_EQ(verse_fault(text_of_sjis(poem.lower), readings[card].lower, 2), "") << "card " << card;
    }
}

TEST(PoemTable, EveryReadingBeginsWithItsCardsKimariji)
{
    std::vector<Reading> readings = demo_readings();
    ASSERT_EQ(readings.size(), (size_t)CARD_COUNT + 1);
    for (int32_t card = 0; card <= CARD_COUNT; ++card) {
        Text kimariji = text_of_sjis(card == 0 ? PRELUDE_KIMARIJI : CARD_TABLE[card - 1]);
        Text spoken;
        for (char32_t c : readings[card].upper)
            if (c != U' ') spoken += c;
        EXPECT_TRUE(sounds_as(kimariji, 0, spoken, 0, true))
            << "card " << card << ": " << encode_utf8(spoken) << " does not begin with " << encode_utf8(kimariji);
    }
}

TEST(PoemTable, HoldsEachPoemOnceWithThePreludeFirst)
{
    EXPECT_EQ(u8(POEM_TABLE[0].upper), u8("難波津に 咲くやこの花 冬ごもり"));
    EXPECT_EQ(u8(POEM_TABLE[0].lower), u8("今を春べと 咲くやこの花"));
    std::set<std::string> uppers, lowers;
    for (const PoemText& poem : POEM_TABLE) {
        EXPECT_TRUE(uppers.insert(poem.upper).second) << "twice: " << u8(poem.upper);
        EXPECT_TRUE(lowers.insert(poem.lower).second) << "twice: " << u8(poem.lower);
    }
}

TEST(PoemTable, PoemOfTakesCardNumbersOnly)
{
    EXPECT_EQ(poem_of(0), &POEM_TABLE[0]);
    EXPECT_EQ(poem_of(CARD_COUNT), &POEM_TABLE[CARD_COUNT]);
    EXPECT_EQ(poem_of(-1), nullptr);
    EXPECT_EQ(poem_of(CARD_COUNT + 1), nullptr);
}
