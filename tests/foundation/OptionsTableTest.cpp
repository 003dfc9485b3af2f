/*
 * Holds the full option table as text and checks the registered options against it in two ways.
 * ReadTable turns each line into an OptionRow; the first test compares the rows with the keys and
 * defaults right after a start, the second gives the options other values through OtherValue,
 * saves, reads the store with a separate reader and starts again. Both lean on the fixture's Start
 * and its fixed machine facts, since some defaults are paths, window sizes or thread settings. An
 * option whose default changes needs its line changed here, and an added or removed one also the
 * expected counts.
 */
#include "OptionsTest.h"
#include "foundation/OptionRanges.h"

#include <map>
#include <vector>

namespace {

// Every option: number, key, i(nteger) or t(ext), and the default as GetOptionDefaultText
// gives it (tabs as backslash and t), for the machine facts of OptionsTest.
const char* const OptionTable = R"(
0 ShowCoordSystem i 0
1 ShowCaption i 0
2 StoneQuality i 2
3 BoardColorHue i 35
4 BoardColorSat i 147
5 BoardColorVal i 3
6 BlackStoneColor i 0
7 WhiteStoneColor i 246
8 StoneFlatness i 86
9 StoneShadow i 3
10 PrintOnScreen i 0
11 BoardFontFace t 
12 BoardFontSize i 14
13 BoardFontWeight i 700
14 BoardFontCharSet i 1
15 ToolbarFontSize i 0
16 CommentFontSize i 0
17 PlayerFontSize i 0
18 ShowMoveNumber i 1
19 ShowProperties i 1
20 BeepAfterComputerMove i 0
21 BeepAfterIGSMove i 0
22 MainLineComputerMove i 1
23 SaveEachMove i 0
24 ShowPassResignDialog i 1
25 ShowZeroLibBlocks i 1
26 ShowColorblind i 0
27 ShowLookahead i 1
28 ResizePartialBoard i 0
29 StartBranchesAt1 i 0
30 MarkNotNumber i 0
31 ShowMarks i 1
32 ShowLabels i 1
33 ShowTerritory i 1
34 ShowKoPoint i 1
35 CommentCleanup i 1
36 CommentTranslate i 1
37 CommentPopupMenu i 0
38 ShowEndOfGame i 1
39 HoshiOn9x9 i 5
40 HoshiOn13x13 i 9
41 MoveNumbersToShow i 2
42 MSecAnalysis i 5000
43 MSecOneMove i 20000
44 MSecHint i 3000
45 MSecTactics i 15000
46 MSecOverhead i 0
47 FileFormat i 0
48 WriteCompressed i 1
49 SkipUnknownProps i 0
50 GoCoordsInFile i 0
51 SaveAsUTF8 i 1
52 DefaultEncoding i 28591
53 KeepTextBeforeSGF i 1
54 SaveCapturedStones i 0
55 LineBreakStyle i 0
56 EnforceUniqueMarkups i 1
57 ReverseMouseWheel i 1
58 ShowMoreGameInfo i 0
59 AutoExpandGameInfo i 1
60 ShowTextLabels i 0
61 ExpandNextMove i 1
62 ModemPort i 1
63 WarnNumberAllMoves i 1
64 AutoMarkup i 1
65 MarkupAlternate i 0
66 MarkupUppercase i 0
67 ReadMarkup i 1
68 SaveMarkup i 0
69 PrintNumbers i 1
70 DiagramFlags i 4353
71 PrintGrayBoard i 1
72 PrintFixedSize i 0
73 PrintSize i 303
74 PrintSizeFullPage i 568
75 PrintSizeLarge i 455
76 PrintSizeMedium i 303
77 PrintSizeSmall i 208
78 PrintSizeTiny i 160
79 ExportEPSFile t /home/tester/diagram.eps
80 ExportPDFFile t /home/tester/diagram.pdf
81 ExportLayout t 2 x 3 (6)
82 ExportBoardColor t 1
83 ExportFormat i 1
84 ExportWhat i 0
85 ExportShowFile i 1
86 ExportMaxShowFile i 10
87 ExportCaption i 1
88 ExportGameInfo i 1
89 ExportAutoCrop i 1
90 ExportBoldNumbers i 1
91 ExportCaptionItalic i 1
92 ExportAppendName i 1
93 ExportToPlay i 0
94 ExportComment i 0
95 ExportCoords i 0
96 ExportLines i 50
97 ExportEdges i 50
98 ExportMarks i 50
99 ExportStones i 50
100 ExportHoshi i 50
101 ExportHorizGap i 8
102 ExportVertGap i 10
103 ExportCaptionHeight i 20
104 ExportHeaderHeight i 90
105 ExportMediaWidth i 612
106 ExportMediaHeight i 792
107 ExportCropWidth i 540
108 ExportCropHeight i 720
109 ExportCaptionFontSize i 10
110 ExportNumberKerning t 0.0
111 ExportFontNormal t Arial
112 ExportFontNormalPS t Helvetica
113 ExportFontBold t Arial Bold
114 ExportFontBoldPS t Helvetica-Bold
115 ExportFontCaption t Times New Roman
116 ExportFontCaptionPS t Times-Roman
117 ExportFontItalic t Times New Roman
118 ExportFontItalicPS t Times-Italic
119 CopyAsWiki i 0
120 WriteStatFile t /home/tester/gamelist.xls
121 GameListShowFile i 1
122 SettingsFile t 
123 LanguageFile t x
124 GameInfoFile t x
125 TMXFile t 
126 Language i 0
127 TranslateGameInfo i 0
128 KoreanNamesInKanji i 0
129 TransFindText t 
130 SupportCategory i 0
131 SupportEnglish i 0
132 OpenFolderPath t 
133 OpenFolderSavePath t 
134 OpenFolderLimit i 1000
135 OpenFolderDoLimit i 0
136 OpenFolderDoSave i 0
137 OpenFolderRecurse i 1
138 OpenFolderDoFind i 0
139 OpenFolderToFind t 
140 OpenFolderDateID i 0
141 OpenFolderAddPrefix i 0
142 OpenFolderPrefix t 
143 WarnTempFiles i 0
146 BeforeToPlay t   -  
147 BlackToPlay t Black to play
148 WhiteToPlay t White to play
149 MoveNAtM t  at 
150 BlackPlayer t Mivorel
151 WhitePlayer t <Your Name>
152 TimeSpeed i 2
153 Time_9_0 t 3\t50\t5
154 Time_9_1 t 5\t25\t5
155 Time_9_2 t 8\t20\t5
156 Time_9_3 t 12\t15\t5
157 Time_9_4 t 15\t10\t5
158 Time_13_0 t 5\t50\t5
159 Time_13_1 t 10\t25\t5
160 Time_13_2 t 15\t20\t5
161 Time_13_3 t 22\t15\t5
162 Time_13_4 t 30\t10\t5
163 Time_19_0 t 10\t50\t5
164 Time_19_1 t 20\t25\t5
165 Time_19_2 t 30\t20\t5
166 Time_19_3 t 45\t15\t5
167 Time_19_4 t 60\t10\t5
168 Rules t Simple
169 BoardSize i 19
170 Handicap i 0
171 Komi t 6.5
172 LastValidKomi t 6.5
173 PlayGame i 1
174 ComputerTimeOnly i 1
175 AddGameToColl i 0
176 UseAutoMatch i 1
177 PlayBlackIfEven i 1
178 ShowPrisoners i 0
179 RepeatDelay i 500
180 RepeatSpeed i 75
181 AutoReplaySetting i 1
182 AutoReplaySpeedSlow i 10000
183 AutoReplaySpeedNormal i 3000
184 AutoReplaySpeedFast i 1000
185 AutoReplayFind i 0
186 StopAtComment i 0
187 SolutionSpeed i 1000
188 MoyoValue i 333
189 MarkBoardMode i 0
190 MarkTerrMode i 0
191 MarkLabelStart i 65
192 FindPropID i 0
193 FindString t 
194 CaseSensitive i 0
195 FindOnMainLine i 0
196 FindInVariations i 0
197 FindWhereIsMain i 1
198 FindFromNumber i 1
199 FindToNumber i 100
200 FindBranchFirst i 0
201 FindInRange i 0
202 FindAllGames i 1
203 MatchEmphasis i 0
204 FindDouble i 1
205 FindMoveAnnoNext i 0
206 FindRightMove i 0
207 FindWrongMove i 0
208 ConvertLabels i 1
209 ConvertLabelsAuto i 1
210 EditLabelsShowStones i 1
211 MoreOptionsIndex i 0
213 ExecutablePathPlayer t 
214 CreateShortcuts i 0
215 IsMaximized i 1
216 WindowX i 0
217 WindowY i 0
218 WindowW i 1920
219 WindowH i 1080
220 ShowEngineToolbar i 0
221 AutoShowTimeToolbar i 1
222 BoardOnLeft i 0
223 PortraitAuto i 1
224 PortraitRatio i 10
225 WideScreenAuto i 1
226 WideScreenRatio i 60
227 ActiveOptionsTab i 0
228 FileOpenFilterIndex i 2
229 DeleteNodesIndex i 0
230 InsertNodeIndex i 0
231 DiagramIndex i 0
232 DiagramSplitMoves i 50
233 DiagramSplitDiagrams i 6
234 DiagramAllGames i 0
235 PropsFindNext i 0
236 PropsAllGames i 0
237 PropsAllProps i 0
238 PropsFileSize i 0
239 FilterAllProps i 0
240 Annotators i 0
241 ShowAnnotators i 1
242 ShowDetails i 0
243 CustomerEmail t 
244 WinSockHttpRequest i 0
245 AddToCollFile t /home/tester/problems.sgf
246 AddToCollName t 
247 AddToCollSource t 
248 AddToCollNewGame i 0
249 AddToCollMark i 0
250 AddToCollHotspot i 0
251 WebSiteFolder t /home/tester/Web/Mivorel20060314
252 WebSiteVersion t 2.0.4
253 WebSiteTMX t /opt/mivorel/WebSite.tmx
254 WebSiteFinal i 1
255 CreateCollFile t /home/tester/problems.sgf
256 CreateCollName t F10000:Full:3:
257 CreateCollFrom i 5
258 CreateCollTo i 200
259 AddColumnTag i 0
260 TourneyProgram t Mivorel
261 TourneyOpponent t GNU Go
262 TourneyNumGames i 100
263 TourneyTimeFactor t 1.0
264 TourneyStartPos t 
265 TourneyComment t 
266 TourneySwapColors i 1
267 TurnOnProblemSolving i 1
268 RandomOrder i 0
269 RandomOrient i 1
270 RandomColor i 1
271 RandomChoice i 1
272 RepeatProblems i 1
273 HideRedDots i 1
274 TriangleIsBad i 0
275 DelayNoComment i 200
276 DelayAtComment i 2000
277 GuessRight i 0
278 GuessWrong i 0
279 GuessNear i 0
280 GuessSoon i 0
281 GuessShowCount i 0
282 GuessShowPercent i 1
283 NumLongestMoves i 10
284 ComputeOppTime i 1
285 UseVeRadiz i 1
286 VeRadizRadical i 1
287 SaveTactics i 0
288 KeepTacticsTree i 0
289 KeepOneMoveTree i 0
290 KeepAllMoveTrees i 0
291 CountUnsettledAsTerr i 1
292 PlayerUsesLibrary i 1
293 LibShowTime i 0
294 LibMinRank i 0
295 LibSwapColorJoseki i 1
296 LibSwapColorFuseki i 0
297 LibShowColorSwap i 1
298 LibFollowUpMoves i 0
299 LibShowGoodBad i 1
300 LibUseFilter i 0
301 LibShowContext i 1
302 LibSortByContext i 0
303 LibHighConfidence i 0
304 LibMaxTime t 2.5
305 ServerAutoRefresh i 60
306 ServerAddTime i 2
307 UpdateCheckLast i 0
308 UpdateCheckDays i 7
309 UpdateCheckAuto i 1
314 PlatformCheck i 1
315 GTPTimeout i 5000
316 GTPSendCommandID i 0
317 GTPDebug i 0
318 GTPEngine0 t GNU Go\t/usr/games/gnugo\tgnugo --mode gtp
319 GTPEngine1 t 
320 GTPEngine2 t 
321 GTPEngine3 t 
322 GTPEngine4 t 
323 GTPEngine5 t 
324 GTPEngine6 t 
325 GTPEngine7 t 
326 GTPEngine8 t 
327 GTPEngine9 t 
328 GoServer0 t IGS Guest\tigs.joyjoy.net\t7777\tguest\t\tshift_jis\t\t0
329 GoServer1 t IGS\tigs.joyjoy.net\t7777\t\t\tshift_jis\t\t0
330 GoServer2 t 
331 GoServer3 t 
332 GoServer4 t 
333 GoServer5 t 
334 GoServer6 t 
335 GoServer7 t 
336 GoServer8 t 
337 GoServer9 t 
338 HighlightGroups i 0
339 HighlightSubgroups i 0
340 ShowGroups i 1
341 ShowMoves i 0
342 ShowSequence i 1
343 ShowUnsettled i 1
344 ShowWeakGroups i 0
345 ShowKo i 1
346 ShowLinks i 0
347 ShowTactics i 0
348 ShowCapture i 0
349 MoveGenOnly i 0
350 TacticsNodes i 800
351 GenTopLevel i 24
352 GenOtherLevel i 12
353 GenLocal i 6
354 GenOppTopLevel i 0
355 GenOppOtherLevel i 0
356 MaxSearchDepth i 9
357 BasicTime i 10
358 LocalGameBlack i 1
359 LocalGameWhite i 1
360 QSearchBlack i 1
361 QSearchWhite i 1
362 CacheLocal i 1
363 FastCapture i 0
364 SaveScore i 1
365 SaveMainMotive i 0
366 SaveTerritory i 0
367 SaveAllMotives i 0
368 MivorelResign i 1
369 ResignMinLoss i 25
370 ResignBadScores i 2
371 ResignFactor i 12
372 ResignMinSize i 3
373 MultiThreadTactics i 1
374 NumTacticsThreads i 2
375 AnalysisType t 
376 CollectionFile t 
377 OldResultFile t 
378 NewResultFile t 
379 SolutionFile t 
380 AnalyzeSubset t 
381 PlayerParameter t 
382 AnalyzeLimits i 100
383 SecondsPerProblem i 60
384 TuneFirstIndex i 0
385 TuneLastIndex i 0
386 AnalyzeAllMoves i 0
387 TuneCorrectOnly i 0
388 AddToCollFile t 
389 AnalyzeMainLine i 1
390 AnalyzeAllGames i 0
391 AnalyzeTimeLimit i 3000
392 AnalyzeIncrease i 0
393 LifeWaitRecordBudget i 0
)";

// One line of the table after parsing. Both tests go through these rows in table order, which is
// also the order of the option numbers.
struct OptionRow
{
    // Used as an index into the list of seen numbers, so it has to stay below NumOptions.
    int number;
    std::string key;
    bool isText;
    // Taken up to the end of the line, blanks included: the default of MoveNAtM has a blank before
    // and after its word, and an option without a default text has an empty string here.
    std::string defaultText;
};

// Splits each line at its first three blanks only, so that whatever follows the third is the
// default, inner blanks included. The line for TourneyOpponent gives the number 261, the key,
// isText true and the default GNU Go. A line that does not begin with a number makes std::stoi
// throw, which ends the test.
std::vector<OptionRow> ReadTable()
{
    std::vector<OptionRow> rows;
    std::istringstream in(OptionTable);
    std::string line;
    while (std::getline(in, line))
    {
        // The raw string starts with a line break right after its opening parenthesis, so the
        // first line read is empty. Without this check std::stoi would throw on it.
        if (line.empty())
            continue;
        size_t a = line.find(' ');
        size_t b = line.find(' ', a + 1);
        // The third blank must be there even when the default is empty. In the line of
        // BoardFontFace it stands at position 18, the last of the line, and substr(19) gives an
        // empty text. Were an editor to trim such trailing blanks, c would be npos, c + 1 would
        // wrap to 0 and the whole line would be taken as the default.
        size_t c = line.find(' ', b + 1);
        rows.push_back({std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1),
                        line.substr(b + 1, c - b - 1) == "t", line.substr(c + 1)});
    }
    return rows;
}

// A value unlike the default, for writing every option once.
// A value other than the default that the option can hold (an integer option keeps to its
// range). Requires: the options registered.
std::string OtherValue(const OptionRow& row)
{
    // The key is part of the value, so a text saved or read under a wrong key shows up in the
    // comparison.
    if (row.isText)
        return "value of " + row.key;
    // Wider than int, so that adding or subtracting 7 cannot overflow for a default near the ends
    // of int.
    const long long value = std::stoi(row.defaultText);
    int low = 0, high = 0;
    GetOptionRange(row.number, low, high);
    // The first candidate that lies in the range and differs from the default wins. With a range
    // of 0 to 1 and a default of 0, both 7 and -7 fall outside and the upper end 1 is taken; with
    // a default of 1 the upper end is the default itself, so the lower end 0 is taken.
    for (const long long other : {value + 7, value - 7, static_cast<long long>(high), static_cast<long long>(low)})
        if (other >= low && other <= high && other != value)
            return std::to_string(other);
    // Reached only when the range holds nothing but the default. The round trip would then fail
    // for the option, because it expects a value that is no longer the default.
    return std::to_string(value);
}

// Runs on a store without values, so the current text of each option must equal its default text
// and the option must count as default.
TEST_F(OptionsTest, EveryOptionHasItsKeyAndDefault)
{
    Start();
    std::vector<OptionRow> rows = ReadTable();
    // The numbers run from 0 to 393 with seven left out: 144, 145, 212 and 310 to 313. 394 less 7
    // makes 387, so a line lost from the table is noticed before the comparisons start.
    ASSERT_EQ(rows.size(), 387u);
    // Marks the numbers the table names; the loop at the end takes the others as unused.
    std::vector<bool> listed(NumOptions, false);
    for (const OptionRow& row : rows)
    {
        SCOPED_TRACE(row.key);
        listed[row.number] = true;
        WideString text;
        ASSERT_TRUE(GetOptionDefaultText(row.number, text));
        EXPECT_EQ(U8(text), row.defaultText);
        // The value in use has to come out in the same escaped form as the default, with a
        // backslash and a t for each tab in Time_9_0, for instance.
        ASSERT_TRUE(GetOptionText(row.number, text));
        EXPECT_EQ(U8(text), row.defaultText);
        EXPECT_TRUE(IsDefaultOption(row.number));
        // The key finds the option (245 and 388 share one: the lower number wins).
        EXPECT_EQ(FindOption(NarrowString(row.key.c_str())), row.number == 388 ? 245 : row.number);
    }
    // The unused numbers are no options.
    for (int n = 0; n < NumOptions; ++n)
    {
        // Filled beforehand to show that a refused number clears the text and does not leave the
        // caller's old one standing.
        WideString text = u"stale";
        if (!listed[n])
        {
            EXPECT_FALSE(GetOptionText(n, text)) << n;
            EXPECT_TRUE(text.IsEmpty());
            EXPECT_FALSE(IsDefaultOption(n)) << n;
        }
    }
}

// Takes every option away from its default, to the store and back. Looking at the store as well as
// at the restarted options tells a fault in writing the key or type from one in reading at start.
TEST_F(OptionsTest, EveryOptionRoundTripsThroughTheStoreUnderItsKey)
{
    Start();
    std::vector<OptionRow> rows = ReadTable();
    for (const OptionRow& row : rows)
    {
        if (row.number != 388)  // never set: it only mirrors the stored value of 245
            SetOptionFromText(row.number, W(OtherValue(row)));
    }
    // A failed save ends the test here, since the comparisons after it could not match.
    ASSERT_TRUE(m_options->SaveChanged());

    // In the store: one value per key, of the option's type.
    SettingsStore reader(StorePath());
    // The reader opens the store by its path, so what it finds has left the memory of the options.
    for (const OptionRow& row : rows)
    {
        SCOPED_TRACE(row.key);
        if (row.isText)
        {
            std::string stored;
            ASSERT_EQ(reader.GetString(SettingsKey, row.key, stored), SettingsStatus::Ok);
            // OtherValue depends only on the row and the option's range, so calling it again gives
            // the value that was set and no copy has to be kept.
            EXPECT_EQ(stored, row.number == 388 ? "value of AddToCollFile" : OtherValue(row));
        }
        else
        {
            int32_t stored = 0;
            ASSERT_EQ(reader.GetInt(SettingsKey, row.key, stored), SettingsStatus::Ok);
            EXPECT_EQ(std::to_string(stored), OtherValue(row));
        }
    }
    EXPECT_EQ(reader.EnumerateValues(SettingsKey).size(), 386u);  // 387 options, 386 keys

    // The next start reads every value back.
    Start();
    for (const OptionRow& row : rows)
    {
        WideString text;
        ASSERT_TRUE(GetOptionText(row.number, text));
        // 388 was left alone before the save, yet now reads the value of 245: both load from the
        // one key AddToCollFile at start.
        EXPECT_EQ(U8(text), row.number == 388 ? "value of AddToCollFile" : OtherValue(row))
            << row.key;
        // Holds for 388 too, whose default is empty while the stored text is not.
        EXPECT_EQ(IsDefaultOption(row.number), false) << row.key;
    }
}

}  // namespace
