// The numbered options: every setting of the program is an integer or a text option with a
// settings key and a default, kept in one process-wide table and read and written by number
// through the free functions below, without holding an object. The options object (one
// MivorelOptions, built first and destroyed last by the start-up code) registers the options,
// which reads the stored values, and writes the changed ones back when asked.
//
// Options are registered, set, saved and reset on the GUI thread only. Worker threads may read
// integer options while they run; they never write any.
#pragma once

#include "foundation/NarrowString.h"
#include "foundation/WideString.h"

class SettingsStore;

// Size of the option table: options are numbered 0 to NumOptions - 1 (a few numbers are
// unused).
constexpr int NumOptions = 394;

// The longest text a server entry is fitted into, so that its fields read back as written.
constexpr int MaxOptionTextLength = 255;

// The longest text option that is stored and read back: a longer stored text reads as the
// default, and a longer new text is refused (reported) and the old one kept.
constexpr int MaxStoredOptionTextLength = 32767;

// Number of engine entries (GTPEngine0-9) and server entries (GoServer0-9).
constexpr int NumEngineEntries = 10;
constexpr int NumServerEntries = 10;

// Option numbers by key. Options 245 and 388 share the key "AddToCollFile" and so one stored
// value; 388 is only registered, never read or set.
namespace Opt {
enum : int
{
    ShowCoordSystem = 0,
    ShowCaption = 1,
    StoneQuality = 2,
    BoardColorHue = 3,
    BoardColorSat = 4,
    BoardColorVal = 5,
    BlackStoneColor = 6,
    WhiteStoneColor = 7,
    StoneFlatness = 8,
    StoneShadow = 9,
    PrintOnScreen = 10,
    BoardFontFace = 11,
    BoardFontSize = 12,
    BoardFontWeight = 13,
    BoardFontCharSet = 14,
    ToolbarFontSize = 15,
    CommentFontSize = 16,
    PlayerFontSize = 17,
    ShowMoveNumber = 18,
    ShowProperties = 19,
    BeepAfterComputerMove = 20,
    BeepAfterIGSMove = 21,
    MainLineComputerMove = 22,
    SaveEachMove = 23,
    ShowPassResignDialog = 24,
    ShowZeroLibBlocks = 25,
    ShowColorblind = 26,
    ShowLookahead = 27,
    ResizePartialBoard = 28,
    StartBranchesAt1 = 29,
    MarkNotNumber = 30,
    ShowMarks = 31,
    ShowLabels = 32,
    ShowTerritory = 33,
    ShowKoPoint = 34,
    CommentCleanup = 35,
    CommentTranslate = 36,
    CommentPopupMenu = 37,
    ShowEndOfGame = 38,
    HoshiOn9x9 = 39,
    HoshiOn13x13 = 40,
    MoveNumbersToShow = 41,
    MSecAnalysis = 42,
    MSecOneMove = 43,
    MSecHint = 44,
    MSecTactics = 45,
    MSecOverhead = 46,
    FileFormat = 47,
    WriteCompressed = 48,
    SkipUnknownProps = 49,
    GoCoordsInFile = 50,
    SaveAsUTF8 = 51,
    DefaultEncoding = 52,
    KeepTextBeforeSGF = 53,
    SaveCapturedStones = 54,
    LineBreakStyle = 55,
    EnforceUniqueMarkups = 56,
    ReverseMouseWheel = 57,
    ShowMoreGameInfo = 58,
    AutoExpandGameInfo = 59,
    ShowTextLabels = 60,
    ExpandNextMove = 61,
    ModemPort = 62,
    WarnNumberAllMoves = 63,
    AutoMarkup = 64,
    MarkupAlternate = 65,
    MarkupUppercase = 66,
    ReadMarkup = 67,
    SaveMarkup = 68,
    PrintNumbers = 69,
    DiagramFlags = 70,
    PrintGrayBoard = 71,
    PrintFixedSize = 72,
    PrintSize = 73,
    PrintSizeFullPage = 74,
    PrintSizeLarge = 75,
    PrintSizeMedium = 76,
    PrintSizeSmall = 77,
    PrintSizeTiny = 78,
    ExportEPSFile = 79,
    ExportPDFFile = 80,
    ExportLayout = 81,
    ExportBoardColor = 82,
    ExportFormat = 83,
    ExportWhat = 84,
    ExportShowFile = 85,
    ExportMaxShowFile = 86,
    ExportCaption = 87,
    ExportGameInfo = 88,
    ExportAutoCrop = 89,
    ExportBoldNumbers = 90,
    ExportCaptionItalic = 91,
    ExportAppendName = 92,
    ExportToPlay = 93,
    ExportComment = 94,
    ExportCoords = 95,
    ExportLines = 96,
    ExportEdges = 97,
    ExportMarks = 98,
    ExportStones = 99,
    ExportHoshi = 100,
    ExportHorizGap = 101,
    ExportVertGap = 102,
    ExportCaptionHeight = 103,
    ExportHeaderHeight = 104,
    ExportMediaWidth = 105,
    ExportMediaHeight = 106,
    ExportCropWidth = 107,
    ExportCropHeight = 108,
    ExportCaptionFontSize = 109,
    ExportNumberKerning = 110,
    ExportFontNormal = 111,
    ExportFontNormalPS = 112,
    ExportFontBold = 113,
    ExportFontBoldPS = 114,
    ExportFontCaption = 115,
    ExportFontCaptionPS = 116,
    ExportFontItalic = 117,
    ExportFontItalicPS = 118,
    CopyAsWiki = 119,
    WriteStatFile = 120,
    GameListShowFile = 121,
    SettingsFile = 122,
    LanguageFile = 123,
    GameInfoFile = 124,
    TMXFile = 125,
    Language = 126,
    TranslateGameInfo = 127,
    KoreanNamesInKanji = 128,
    TransFindText = 129,
    SupportCategory = 130,
    SupportEnglish = 131,
    OpenFolderPath = 132,
    OpenFolderSavePath = 133,
    OpenFolderLimit = 134,
    OpenFolderDoLimit = 135,
    OpenFolderDoSave = 136,
    OpenFolderRecurse = 137,
    OpenFolderDoFind = 138,
    OpenFolderToFind = 139,
    OpenFolderDateID = 140,
    OpenFolderAddPrefix = 141,
    OpenFolderPrefix = 142,
    WarnTempFiles = 143,
    BeforeToPlay = 146,
    BlackToPlay = 147,
    WhiteToPlay = 148,
    MoveNAtM = 149,
    BlackPlayer = 150,
    WhitePlayer = 151,
    TimeSpeed = 152,
    Time_9_0 = 153,
    Time_9_1 = 154,
    Time_9_2 = 155,
    Time_9_3 = 156,
    Time_9_4 = 157,
    Time_13_0 = 158,
    Time_13_1 = 159,
    Time_13_2 = 160,
    Time_13_3 = 161,
    Time_13_4 = 162,
    Time_19_0 = 163,
    Time_19_1 = 164,
    Time_19_2 = 165,
    Time_19_3 = 166,
    Time_19_4 = 167,
    Rules = 168,
    BoardSize = 169,
    Handicap = 170,
    Komi = 171,
    LastValidKomi = 172,
    PlayGame = 173,
    ComputerTimeOnly = 174,
    AddGameToColl = 175,
    UseAutoMatch = 176,
    PlayBlackIfEven = 177,
    ShowPrisoners = 178,
    RepeatDelay = 179,
    RepeatSpeed = 180,
    AutoReplaySetting = 181,
    AutoReplaySpeedSlow = 182,
    AutoReplaySpeedNormal = 183,
    AutoReplaySpeedFast = 184,
    AutoReplayFind = 185,
    StopAtComment = 186,
    SolutionSpeed = 187,
    MoyoValue = 188,
    MarkBoardMode = 189,
    MarkTerrMode = 190,
    MarkLabelStart = 191,
    FindPropID = 192,
    FindString = 193,
    CaseSensitive = 194,
    FindOnMainLine = 195,
    FindInVariations = 196,
    FindWhereIsMain = 197,
    FindFromNumber = 198,
    FindToNumber = 199,
    FindBranchFirst = 200,
    FindInRange = 201,
    FindAllGames = 202,
    MatchEmphasis = 203,
    FindDouble = 204,
    FindMoveAnnoNext = 205,
    FindRightMove = 206,
    FindWrongMove = 207,
    ConvertLabels = 208,
    ConvertLabelsAuto = 209,
    EditLabelsShowStones = 210,
    MoreOptionsIndex = 211,
    ExecutablePathPlayer = 213,
    CreateShortcuts = 214,
    IsMaximized = 215,
    WindowX = 216,
    WindowY = 217,
    WindowW = 218,
    WindowH = 219,
    ShowEngineToolbar = 220,
    AutoShowTimeToolbar = 221,
    BoardOnLeft = 222,
    PortraitAuto = 223,
    PortraitRatio = 224,
    WideScreenAuto = 225,
    WideScreenRatio = 226,
    ActiveOptionsTab = 227,
    FileOpenFilterIndex = 228,
    DeleteNodesIndex = 229,
    InsertNodeIndex = 230,
    DiagramIndex = 231,
    DiagramSplitMoves = 232,
    DiagramSplitDiagrams = 233,
    DiagramAllGames = 234,
    PropsFindNext = 235,
    PropsAllGames = 236,
    PropsAllProps = 237,
    PropsFileSize = 238,
    FilterAllProps = 239,
    Annotators = 240,
    ShowAnnotators = 241,
    ShowDetails = 242,
    CustomerEmail = 243,
    WinSockHttpRequest = 244,
    AddToCollFile = 245,
    AddToCollName = 246,
    AddToCollSource = 247,
    AddToCollNewGame = 248,
    AddToCollMark = 249,
    AddToCollHotspot = 250,
    WebSiteFolder = 251,
    WebSiteVersion = 252,
    WebSiteTMX = 253,
    WebSiteFinal = 254,
    CreateCollFile = 255,
    CreateCollName = 256,
    CreateCollFrom = 257,
    CreateCollTo = 258,
    AddColumnTag = 259,
    TourneyProgram = 260,
    TourneyOpponent = 261,
    TourneyNumGames = 262,
    TourneyTimeFactor = 263,
    TourneyStartPos = 264,
    TourneyComment = 265,
    TourneySwapColors = 266,
    TurnOnProblemSolving = 267,
    RandomOrder = 268,
    RandomOrient = 269,
    RandomColor = 270,
    RandomChoice = 271,
    RepeatProblems = 272,
    HideRedDots = 273,
    TriangleIsBad = 274,
    DelayNoComment = 275,
    DelayAtComment = 276,
    GuessRight = 277,
    GuessWrong = 278,
    GuessNear = 279,
    GuessSoon = 280,
    GuessShowCount = 281,
    GuessShowPercent = 282,
    NumLongestMoves = 283,
    ComputeOppTime = 284,
    UseVeRadiz = 285,
    VeRadizRadical = 286,
    SaveTactics = 287,
    KeepTacticsTree = 288,
    KeepOneMoveTree = 289,
    KeepAllMoveTrees = 290,
    CountUnsettledAsTerr = 291,
    PlayerUsesLibrary = 292,
    LibShowTime = 293,
    LibMinRank = 294,
    LibSwapColorJoseki = 295,
    LibSwapColorFuseki = 296,
    LibShowColorSwap = 297,
    LibFollowUpMoves = 298,
    LibShowGoodBad = 299,
    LibUseFilter = 300,
    LibShowContext = 301,
    LibSortByContext = 302,
    LibHighConfidence = 303,
    LibMaxTime = 304,
    ServerAutoRefresh = 305,
    ServerAddTime = 306,
    UpdateCheckLast = 307,
    UpdateCheckDays = 308,
    UpdateCheckAuto = 309,
    PlatformCheck = 314,
    GTPTimeout = 315,
    GTPSendCommandID = 316,
    GTPDebug = 317,
    GTPEngine0 = 318,
    GTPEngine1 = 319,
    GTPEngine2 = 320,
    GTPEngine3 = 321,
    GTPEngine4 = 322,
    GTPEngine5 = 323,
    GTPEngine6 = 324,
    GTPEngine7 = 325,
    GTPEngine8 = 326,
    GTPEngine9 = 327,
    GoServer0 = 328,
    GoServer1 = 329,
    GoServer2 = 330,
    GoServer3 = 331,
    GoServer4 = 332,
    GoServer5 = 333,
    GoServer6 = 334,
    GoServer7 = 335,
    GoServer8 = 336,
    GoServer9 = 337,
    HighlightGroups = 338,
    HighlightSubgroups = 339,
    ShowGroups = 340,
    ShowMoves = 341,
    ShowSequence = 342,
    ShowUnsettled = 343,
    ShowWeakGroups = 344,
    ShowKo = 345,
    ShowLinks = 346,
    ShowTactics = 347,
    ShowCapture = 348,
    MoveGenOnly = 349,
    TacticsNodes = 350,
    GenTopLevel = 351,
    GenOtherLevel = 352,
    GenLocal = 353,
    GenOppTopLevel = 354,
    GenOppOtherLevel = 355,
    MaxSearchDepth = 356,
    BasicTime = 357,
    LocalGameBlack = 358,
    LocalGameWhite = 359,
    QSearchBlack = 360,
    QSearchWhite = 361,
    CacheLocal = 362,
    FastCapture = 363,
    SaveScore = 364,
    SaveMainMotive = 365,
    SaveTerritory = 366,
    SaveAllMotives = 367,
    MivorelResign = 368,
    ResignMinLoss = 369,
    ResignBadScores = 370,
    ResignFactor = 371,
    ResignMinSize = 372,
    MultiThreadTactics = 373,
    NumTacticsThreads = 374,
    AnalysisType = 375,
    CollectionFile = 376,
    OldResultFile = 377,
    NewResultFile = 378,
    SolutionFile = 379,
    AnalyzeSubset = 380,
    PlayerParameter = 381,
    AnalyzeLimits = 382,
    SecondsPerProblem = 383,
    TuneFirstIndex = 384,
    TuneLastIndex = 385,
    AnalyzeAllMoves = 386,
    TuneCorrectOnly = 387,
    AnalyzeAddToCollFile = 388,
    AnalyzeMainLine = 389,
    AnalyzeAllGames = 390,
    AnalyzeTimeLimit = 391,
    AnalyzeIncrease = 392,
    LifeWaitRecordBudget = 393,
};
}  // namespace Opt

// The persistence of the option table. Options itself does the registering, saving and
// resetting; the store behind it comes from the derived class.
class Options
{
public:
    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    virtual ~Options();

    // The stored integer of key; defaultValue when there is none or it is not an integer.
    virtual int ReadInt(const NarrowString& key, int defaultValue) = 0;
    // Stores value under key; false when the store could not be written.
    virtual bool WriteInt(const NarrowString& key, int value) = 0;
    // The stored text of key into value; defaultValue when there is none, it is not a text
    // or it is longer than MaxStoredOptionTextLength.
    virtual void ReadString(const NarrowString& key, WideString& value,
                            const WideString& defaultValue) = 0;
    // Stores value (which may be empty) under key; false when the store could not be written.
    virtual bool WriteString(const NarrowString& key, const WideString& value) = 0;
    // Removes the stored value of key.
    virtual void DeleteValue(const NarrowString& key) = 0;

    // Registers options 0 to 339 in number order, reading each stored value.
    virtual void RegisterAll();
    // Writes every dirty option in number order and clears its dirty flag. An option whose
    // write fails stays dirty, so the next call tries again; the first such failure of a call
    // is reported with ReportFailure. True when everything was written.
    virtual bool SaveChanged();
    // Makes the writes since the last flush lasting; false when that failed (they are then
    // all tried again). The default has nothing to do: its writes are lasting at once.
    virtual bool Flush();
    // Deletes the stored value of every unprotected option, forgets the secrets that server
    // entries refer to, and registers all options again: unprotected options get their
    // defaults, protected ones keep their stored values. Sets the reset flag
    // (OptionsWereReset).
    virtual void ResetAll();
    // True for the options that ResetAll keeps: ExecutablePathPlayer only.
    virtual bool IsProtected(int n);
};

// The options kept in the per-user settings store under the key
// "Software\Brackwin\Mivorel2\Settings": integer options as 32-bit integers, text options as
// strings. Building one makes it the process-wide options object (GetOptionsObject).
class GoOptions : public Options
{
public:
    // The user's settings store.
    GoOptions();
    // Another store (tests use one in a temporary folder). It must outlive the object.
    explicit GoOptions(SettingsStore& store);
    ~GoOptions() override;

    int ReadInt(const NarrowString& key, int defaultValue) override;
    bool WriteInt(const NarrowString& key, int value) override;
    void ReadString(const NarrowString& key, WideString& value,
                    const WideString& defaultValue) override;
    bool WriteString(const NarrowString& key, const WideString& value) override;
    void DeleteValue(const NarrowString& key) override;
    bool Flush() override;
    // The store the options live in; other per-user values (the recent documents) go there too.
    SettingsStore& Store() { return m_store; }

private:
    SettingsStore& m_store;
};

// The options object the program builds: GoOptions with the engine options 340 to 393.
class MivorelOptions : public GoOptions
{
public:
    using GoOptions::GoOptions;
    // Registers options 0 to 339, then 340 to 393.
    void RegisterAll() override;
};

// The process-wide options object; null before one is built and after it is destroyed.
Options* GetOptionsObject();
// Writes the changed options of the process-wide object, when there is one.
void SaveChangedOptions();

// True once ResetAll has run: the main frame then saves neither its layout nor its window
// placement when it closes, so the reset survives the exit.
bool OptionsWereReset();

// Facts about the machine that some defaults are made from. Taken from the environment
// unless set; the screen size is known only once the GUI runs (SetOptionScreenSize).
struct OptionMachineFacts
{
    WideString homeFolder;     // exported files go here by default
    WideString programFolder;  // holds the program's own TMX files
    int screenWidth = 1024;
    int screenHeight = 768;
    int processorCount = 1;
};
const OptionMachineFacts& GetOptionMachineFacts();
void SetOptionMachineFacts(const OptionMachineFacts& facts);
// The screen's size, told by the start-up once the GUI knows it (the options are registered
// by then): it becomes the default window size (WindowW, WindowH), here and after a reset. A
// size the store holds, or one set since, stays.
void SetOptionScreenSize(int width, int height);

// --- Registration (called by the RegisterAll functions, in number order)

// Makes n an integer option with key and default, reads its stored value (the default when
// there is none or no options object exists) and clears its dirty flag.
void RegisterIntOption(int n, const char* key, int defaultValue);
// The same for a text option.
void RegisterStringOption(int n, const char* key, const WideString& defaultText);

// --- Values. n must be a registered option of the right kind (not checked).

int GetOption(int n);
// The value n is registered with.
int GetOptionDefault(int n);
// Stores value; the option becomes dirty only when the value changes.
void SetOption(int n, int value);
const WideString& GetStringOption(int n);
void CopyStringOption(int n, WideString& out);
// Stores text; the option becomes dirty only when the text changes. Server entries
// (GoServer0-9) are stored with their password kept in the secret store, and shortened to
// fit MaxOptionTextLength (see SetServerEntry).
void SetStringOption(int n, const WideString& text);
// A text option read as a decimal number (komi, time factors).
double GetDoubleOption(int n);
// Stores value formatted with decimals as WideString::AppendDouble does.
void SetDoubleOption(int n, int decimals, double value);
double GetDoubleOptionDefault(int n);

// --- Options as text (export, import and the options pages). These check n.

// Number of the option whose key equals key ignoring ASCII case (the lowest when two share
// one); -1 when none does.
int FindOption(const NarrowString& key);
// True when n is registered and its value equals its default.
bool IsDefaultOption(int n);
// An integer in decimal, or the text with every tab written as a backslash and a t. False,
// out empty, when n is not registered.
bool GetOptionText(int n, WideString& out);
bool GetOptionDefaultText(int n, WideString& out);
// The reverse of GetOptionText: an integer read with ReadInt (blanks and a sign before the
// digits; what follows them is ignored), or a text with every backslash and t turned back
// into a tab. False, and nothing changes, when n is not registered or an integer option's
// text starts with no number.
bool SetOptionFromText(int n, const WideString& text);
// The settings key of n; null when n is not registered.
const char* GetOptionKey(int n);
// For an integer option that differs from its default, appends "key = value" and CR LF to
// out and returns true.
bool DescribeChangedOption(int n, WideString& out);

// --- Small readers

// 1 when MarkupAlternate is on, 2 when AutoMarkup is off, 4 when MarkupUppercase is on.
int GetMarkupFlags();
bool IsMaximized();
bool PlatformCheck();
bool PlayerUsesLibrary();
bool ShowEndOfGame();
const WideString& TourneyProgram();
const WideString& TourneyOpponent();
int TourneyNumGames();
double TourneyTimeFactor();
const WideString& TourneyStartPos();
const WideString& TourneyComment();
bool TourneySwapColors();

// --- Engine options, read at every call

// Letters on the best candidates; an analysis also labels them in the game tree.
bool ShowMoves();
// Candidate moves at the top level of the search, and below it.
int GenTopLevel();
int GenOtherLevel();
// Levels 11 to 13 of the search settings widen the opponent's top level.
bool GenOppTopLevel();
// What a computer move or an analysis writes into the game tree: its value, its main motive,
// a variation with the expected moves and the territory, and the candidates as labels.
bool SaveScore();
bool SaveMainMotive();
bool SaveTerritory();
bool SaveAllMotives();

// --- Compound text options

// The Time_<size>_<level> option of a level (0-4) and board size: 153 + level up to 9,
// 158 + level up to 13, 163 + level above.
int GetTimeOptionIndex(int level, int boardSize);
// Main time in minutes, stones per overtime period and period length in minutes.
void GetTimeOption(int boardSize, int level, int& mainMinutes, int& stones, int& periodMinutes);
void SetTimeOption(int boardSize, int level, int mainMinutes, int stones, int periodMinutes);

// Engine entry i (0-9): name, program path and command line. False for an empty or short
// entry or i out of range: the slot is free.
bool GetEngineEntry(int i, WideString& name, WideString& path, WideString& commandLine);
// Writes entry i; only the name when the path is empty. Requires: 0 <= i < 10.
void SetEngineEntry(int i, const WideString& name, const WideString& path,
                    const WideString& commandLine);

// Server entry i (0-9). The password comes from the secret store; a password field written
// in clear (by older versions) is taken as it stands. field7 and flag are carried through
// unchanged. False for a short entry or i out of range.
bool GetServerEntry(int i, WideString& name, WideString& host, WideString& port,
                    WideString& user, WideString& password, WideString& encoding,
                    WideString& field7, bool& flag);
// The first field of entry i; false when there is none.
bool GetServerName(int i, WideString& name);
// Writes entry i; an empty name writes an empty entry. The password goes to the secret store
// and the entry keeps only a reference to it; when the secret store fails, the password is
// dropped (and the failure reported) rather than kept in clear. The longest of the other
// fields are shortened until the entry fits MaxOptionTextLength, so that it never reads back
// as the default. Requires: 0 <= i < 10.
void SetServerEntry(int i, const WideString& name, const WideString& host,
                    const WideString& port, const WideString& user, const WideString& password,
                    const WideString& encoding, const WideString& field7, bool flag);
