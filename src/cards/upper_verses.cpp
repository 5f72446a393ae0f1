// The upper verses as they sound, and the shortest beginning of one that the cards which may
// still come leave to it.
//
// The verses are compared as CP932 bytes, two a syllable, like the kimariji of the card table;
// no two upper verses begin alike for more than six syllables, so the answer never reaches the
// end of a verse. One computation walks the hundred verses once (called for each card a window
// lists, at most a hundred times a step).
#include "cards/upper_verses.h"

#include <algorithm>
#include <cstring>

const char* const UPPER_VERSE_TABLE[CARD_COUNT] = {
    "あきのたのかりおのいおのとまをあらみ",  // 1
    "はるすぎてなつきにけらししろたえの",
    "あしびきのやまどりのおのしだりおの",
    "たごのうらにうちいでてみればしろたえの",
    "おくやまにもみじふみわけなくしかの",  // 5
    "かささぎのわたせるはしにおくしもの",
    "あまのはらふりさけみればかすがなる",
    "わがいおはみやこのたつみしかぞすむ",
    "はなのいろはうつりにけりないたずらに",
    "これやこのゆくもかえるもわかれては",  // 10
    "わたのはらやそしまかけてこぎいでぬと",
    "あまつかぜくものかよいじふきとじよ",
    "つくばねのみねよりおつるみなのがわ",
    "みちのくのしのぶもじずりたれゆえに",
    "きみがためはるののにいでてわかなつむ",  // 15
    "たちわかれいなばのやまのみねにおうる",
    "ちはやぶるかみよもきかずたつたがわ",
    "すみのえのきしによるなみよるさえや",
    "なにわがたみじかきあしのふしのまも",
    "わびぬればいまはたおなじなにわなる",  // 20
    "いまこんといいしばかりにながつきの",
    "ふくからにあきのくさきのしおるれば",
    "つきみればちぢにものこそかなしけれ",
    "このたびはぬさもとりあえずたむけやま",
    "なにしおわばおうさかやまのさねかずら",  // 25
    "おぐらやまみねのもみじばこころあらば",
    "みかのはらわきてながるるいずみがわ",
    "やまざとはふゆぞさびしさまさりける",
    "こころあてにおらばやおらんはつしもの",
    "ありあけのつれなくみえしわかれより",  // 30
    "あさぼらけありあけのつきとみるまでに",
    "やまがわにかぜのかけたるしがらみは",
    "ひさかたのひかりのどけきはるのひに",
    "たれをかもしるひとにせんたかさごの",
    "ひとはいさこころもしらずふるさとは",  // 35
    "なつのよはまだよいながらあけぬるを",
    "しらつゆにかぜのふきしくあきののは",
    "わすらるるみをばおもわずちかいてし",
    "あさじうのおののしのはらしのぶれど",
    "しのぶれどいろにいでにけりわがこいは",  // 40
    "こいすちょうわがなはまだきたちにけり",
    "ちぎりきなかたみにそでをしぼりつつ",
    "あいみてののちのこころにくらぶれば",
    "おおことのたえてしなくはなかなかに",
    "あわれともいうべきひとはおもおえで",  // 45
    "ゆらのとをわたるふなびとかじをたえ",
    "やえむぐらしげれるやどのさびしきに",
    "かぜをいたみいわうつなみのおのれのみ",
    "みかきもりえじのたくひのよるはもえ",
    "きみがためおしからざりしいのちさえ",  // 50
    "かくとだにえやはいぶきのさしもぐさ",
    "あけぬればくるるものとはしりながら",
    "なげきつつひとりぬるよのあくるまは",
    "わすれじのゆくすえまではかたければ",
    "たきのおとはたえてひさしくなりぬれど",  // 55
    "あらざらんこのよのほかのおもいでに",
    "めぐりあいてみしやそれともわかぬまに",
    "ありまやまいなのささはらかぜふけば",
    "やすらわでねなましものをさよふけて",
    "おおえやまいくののみちのとおければ",  // 60
    "いにしえのならのみやこのやえざくら",
    "よをこめてとりのそらねははかるとも",
    "いまはただおもいたえなんとばかりを",
    "あさぼらけうじのかわぎりたえだえに",
    "うらみわびほさぬそでだにあるものを",  // 65
    "もろともにあわれとおもえやまざくら",
    "はるのよのゆめばかりなるたまくらに",
    "こころにもあらでうきよにながらえば",
    "あらしふくみむろのやまのもみじばは",
    "さびしさにやどをたちいでてながむれば",  // 70
    "ゆうさればかどたのいなばおとずれて",
    "おとにきくたかしのはまのあだなみは",
    "たかさごのおのえのさくらさきにけり",
    "うかりけるひとをはつせのやまおろしよ",
    "ちぎりおきしさせもがつゆをいのちにて",  // 75
    "わたのはらこぎいでてみればひさかたの",
    "せをはやみいわにせかるるたきがわの",
    "あわじしまかようちどりのなくこえに",
    "あきかぜにたなびくくものたえまより",
    "ながからんこころもしらずくろかみの",  // 80
    "ほととぎすなきつるかたをながむれば",
    "おもいわびさてもいのちはあるものを",
    "よのなかよみちこそなけれおもいいる",
    "ながらえばまたこのごろやしのばれん",
    "よもすがらものおもうころはあけやらで",  // 85
    "なげけとてつきやはものをおもわする",
    "むらさめのつゆもまだひぬまきのはに",
    "なにわえのあしのかりねのひとよゆえ",
    "たまのおよたえなばたえねながらえば",
    "みせばやなおじまのあまのそでだにも",  // 90
    "きりぎりすなくやしもよのさむしろに",
    "わがそではしおひにみえぬおきのいしの",
    "よのなかはつねにもがもななぎさこぐ",
    "みよしののやまのあきかぜさよふけて",
    "おおけなくうきよのたみにおおうかな",  // 95
    "はなさそうあらしのにわのゆきならで",
    "こぬひとをまつほのうらのゆうなぎに",
    "かぜそよぐならのおがわのゆうぐれは",
    "ひともおしひともうらめしあじきなく",
    "ももしきやふるきのきばのしのぶにも",  // 100
};

const char* upper_verse_of(int32_t card)
{
    return card >= 1 && card <= CARD_COUNT ? UPPER_VERSE_TABLE[card - 1] : nullptr;
}

// How many bytes two verses share from their beginning, in whole syllables.
static size_t shared_bytes(const char* a, const char* b)
{
    size_t n = 0;
    while (a[n] != 0 && a[n + 1] != 0 && a[n] == b[n] && a[n + 1] == b[n + 1]) n += 2;
    return n;
}

// The shortest beginning of the card's verse that no other card not read (flags, null: none)
// and in the game (flags, null: every card) shares.
static std::string shortest_unshared(int32_t card, const int32_t* read, const int32_t* in_game)
{
    const char* verse = upper_verse_of(card);
    if (verse == nullptr) return std::string();
    size_t longest = 0;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) {
        bool may_come = (read == nullptr || read[c] == 0) && (in_game == nullptr || in_game[c] != 0);
        if (c != card && may_come) longest = std::max(longest, shared_bytes(verse, UPPER_VERSE_TABLE[c - 1]));
    }
    return std::string(verse, std::min(longest + 2, strlen(verse)));
}

std::string current_kimariji(int32_t card, const int32_t* read) { return shortest_unshared(card, read, nullptr); }

std::string current_kimariji_in_game(int32_t card, const int32_t* read, const int32_t* in_game)
{
    // A game of no card at all, so that a null set never widens to the hundred.
    static const int32_t NO_CARD[CARD_COUNT + 1] = {};
    return shortest_unshared(card, read, in_game != nullptr ? in_game : NO_CARD);
}

bool kimariji_changed(int32_t card, const std::string& kimariji)
{
    const char* fixed = kimariji_of(card);
    return fixed != nullptr && kimariji != fixed;
}
