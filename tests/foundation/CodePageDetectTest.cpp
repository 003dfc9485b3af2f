/*
 * Takes commentary held as UTF-16, encodes it at run time into a chosen code page and checks that
 * the detector names that code page from the bytes alone. Each row of the table goes through
 * Encode and then DetectCodePage, so one sample can serve several code pages. A second test covers
 * input that gives the detector little or nothing to go on.
 */
#include "foundation/CodePageDetect.h"

#include "foundation/CodePageConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Game commentary of the length a record's comments or a player's profile usually have.
const char16_t kJapanese[] =
    u"黒は右上の星に打ち、白は左下の小目に応じた。序盤は互角の進行だったが、中盤に入って黒が"
    u"中央の白石を攻め、厚みを生かして大きな模様を築いた。白は右辺に打ち込んで生きを図ったも"
    u"のの、黒の的確な攻めによって一団が苦しくなり、最後は投了となった。本局は黒の構想が光っ"
    u"た一局であった。";
const char16_t kSimplifiedChinese[] =
    u"黑棋在右上角占星位，白棋以左下角小目应对。布局阶段双方均衡，进入中盘后黑棋攻击中央白子"
    u"，利用厚势构筑了大模样。白棋打入右边试图做活，但在黑棋准确的攻击下整块棋陷入困境，最终"
    u"中盘认输。本局充分体现了黑棋的大局观。";
// The same passage as the simplified sample, so the subject gives no hint: only the characters and
// their bytes separate 950 from 936.
const char16_t kTraditionalChinese[] =
    u"黑棋在右上角佔星位，白棋以左下角小目應對。佈局階段雙方均衡，進入中盤後黑棋攻擊中央白子"
    u"，利用厚勢構築了大模樣。白棋打入右邊試圖做活，但在黑棋準確的攻擊下整塊棋陷入困境，最終"
    u"中盤認輸。本局充分體現了黑棋的大局觀。";
const char16_t kKorean[] =
    u"흑은 우상귀 화점에 두었고 백은 좌하귀 소목으로 응수했다. 초반은 팽팽하게 진행되었으나 "
    u"중반에 들어 흑이 중앙의 백돌을 공격하며 두터움을 살려 큰 모양을 만들었다. 백은 우변에 "
    u"침입하여 살길을 찾았지만 흑의 정확한 공격에 대마가 곤란해졌고 결국 돌을 던졌다. 이 "
    u"대국은 흑의 구상이 돋보인 한 판이었다.";
// The curly apostrophes, dash, ellipsis and euro sign are in Windows-1252 but not in ISO 8859-1,
// so this text can only be expected as 1252.
const char16_t kFrench[] =
    u"Les Noirs ont joué au hoshi en haut à droite, et les Blancs ont répondu au komoku en bas "
    u"à gauche. « L’ouverture était équilibrée », a déclaré l’arbitre – mais au milieu de "
    u"partie, les Noirs ont attaqué le groupe central et ont construit un vaste moyo grâce à "
    u"leur épaisseur. Les Blancs ont tenté une invasion sur le côté droit… sans succès : ils "
    u"ont abandonné après 187 coups. Coût de l’inscription : 15 €.";
// The umlauts and ß have the same bytes in ISO 8859-1 and Windows-1252, and nothing here needs the
// extra characters of 1252. The expected answer is therefore 28591.
const char16_t kGerman[] =
    u"Schwarz spielte auf den Sternpunkt oben rechts, Weiß antwortete mit Komoku unten links. "
    u"Die Eröffnung verlief ausgeglichen, doch im Mittelspiel griff Schwarz die weiße Gruppe in "
    u"der Mitte an und baute mit seiner Stärke ein großes Gebiet auf. Weiß versuchte, an der "
    u"rechten Seite einzudringen, aber die Gruppe geriet in Schwierigkeiten, und nach 187 Zügen "
    u"gab Weiß auf. Die Partie zeigt, wie gefährlich eine schwache Gruppe für den Gegner sein "
    u"kann.";

std::string Encode(const std::u16string& text, int codePage)
{
    // A failed conversion fails the test but still returns the bytes, since a function with a
    // result cannot use ASSERT.
    std::string bytes;
    EXPECT_TRUE(WideToMultiByte(codePage, text.data(), text.size(), bytes));
    return bytes;
}

}  // namespace

TEST(CodePageDetect, PicksTheCodePageOfRealText)
{
    const struct
    {
        const char* language;
        std::u16string text;
        int codePage;
    } cases[] = {
        {"Japanese", kJapanese, 932},
        {"Japanese", kJapanese, 51932},
        {"Japanese", kJapanese, 65001},
        {"Simplified Chinese", kSimplifiedChinese, 936},
        {"Simplified Chinese", kSimplifiedChinese, 65001},
        {"Traditional Chinese", kTraditionalChinese, 950},
        {"Korean", kKorean, 51949},
        {"Korean", kKorean, 65001},
        {"French", kFrench, 1252},
        {"German", kGerman, 28591},
        // Syllables beyond EUC-KR need the Windows Korean code page.
        {"Korean", std::u16string(kKorean) + u" 똠방각하 똠방각하", 949},
        // Characters beyond GBK need GB 18030.
        {"Simplified Chinese", std::u16string(kSimplifiedChinese) + u"㐀㐁", 54936},
    };
    for (const auto& c : cases)
    {
        const std::string bytes = Encode(c.text, c.codePage);
        const CodePageGuess guess = DetectCodePage(bytes.data(), bytes.size());
        EXPECT_EQ(guess.codePage, c.codePage) << c.language << " in " << c.codePage;
        // The bound is strict: a correct guess with a confidence of exactly 30 fails.
        EXPECT_GT(guess.confidence, 30) << c.language << " in " << c.codePage;
    }
}

TEST(CodePageDetect, EmptyAndPlainTextStillGiveAnAnswerOrNone)
{
    EXPECT_EQ(DetectCodePage("", 0).codePage, 0);
    // Plain ASCII reads the same in every single-byte code page; any listed one will do.
    const char ascii[] = "Black resigned after 187 moves; white's invasion lived.";
    // The size less one leaves out the terminating zero, which is not part of the text.
    EXPECT_NE(DetectCodePage(ascii, sizeof ascii - 1).codePage, 0);
}
