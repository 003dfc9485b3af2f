// Game information derived from a tree or written into it: turn, move numbers, the cached
// main-line length, winner, date, ranks, handicap stones, settings, colour swaps, node counts,
// coupon passes, bit-board replay, variation labels and the comparisons that sort games.
#include "records/NodeStorage.h"
#include "records/PropertyValues.h"

#include <vector>

#include "board/BitBoard.h"
#include "board/GameSettings.h"
#include "foundation/Options.h"
#include "foundation/Translation.h"

using namespace node_detail;

namespace {

// The difference comes in as long long so that callers can subtract two ints without overflow
// before the sign is taken.
int Sign(long long d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

int ResultWinnerOf(const WideString& text, bool& wonByResignation)
{
    ResultInfo info = ParseResult(text);
    wonByResignation = info.kind == ResultInfo::Resignation;
    return info.winner;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

// --- Turn and numbering

int Node::GetOwnColorToPlay() const
{
    // The sources are tried in order: a PL value of 1 or 2, the opposite of the node's own move,
    // then the colour of the first child's move. A top node with none of these answers 1; any
    // other node answers 0, which tells GetColorToPlay to go on climbing.
    int colour;
    if (QueryIntProp(Prop::PL, colour) && (colour == 1 || colour == 2))
        return colour;
    if (HasMove())
        return 3 - (MoveColour(GetMove()) == 2 ? 2 : 1);
    Node child = FirstChild();
    if (!child.IsNull() && child.HasMove())
        return MoveColour(child.GetMove()) == 2 ? 2 : 1;
    return Parent().IsNull() ? 1 : 0;
}

int Node::GetColorToPlay() const
{
    // A node without a parent never answers 0, so the climb ends there at the latest and the final
    // return serves only a null node.
    for (Node x = *this; !x.IsNull(); x = x.Parent())
        if (const int colour = x.GetOwnColorToPlay())
            return colour;
    return 1;
}

int Node::GetMoveColor() const
{
    // A node without a move reports the side to play at its parent, so a setup node counts as
    // belonging to the player whose turn it was.
    if (HasMove())
        return MoveColour(GetMove());
    Node parent = Parent();
    return parent.IsNull() ? 1 : parent.GetColorToPlay();
}

int Node::GetMoveNumber(bool skipTrailingPass, bool useMN) const
{
    // Counts moves from this node upwards. With useMN, the nearest MN value at or above the last
    // counted move takes over the rest of the count.
    int count = 0;
    for (Node x = *this; !x.IsNull(); x = x.Parent())
    {
        // The test on count drops a whole run of passes at the end, not just one: after two stones
        // and two passes the answer is 2. Passes further up are counted, because count is no
        // longer 0 there.
        if (x.HasMove() && !(skipTrailingPass && count == 0 && MovePoint(x.GetMove()) == PASS_MOVE))
            ++count;
        if (useMN && count >= 1)
        {
            // The MN value numbers the lowest move counted at that point, hence the minus one:
            // with MN 50 on a move and two more moves below it, count is 3 and the result 52. An
            // MN of 0 reads as absent.
            int m = x.GetIntProp(Prop::MN);
            if (m != 0)
                return m + count - 1;
        }
    }
    return count;
}

int Node::CountMainLineMoves() const
{
    // MN is ignored here, because the cached length is a true number of moves and not a printed
    // move number.
    return GetNodeInDirection(Direction::EndOfLine).GetMoveNumber(true, false);
}

namespace {

void StoreGameLength(Node root, int count)
{
    // The length is clamped at both ends before it is stored, so a negative adjustment cannot go
    // below 0 and a very long game stops at MaxCountedMoves.
    if (count > Node::MaxCountedMoves)
        count = Node::MaxCountedMoves;
    if (count < 0)
        count = 0;
    root.SetRootIntField(Prop::NM, count);
}

int RawGameLength(Node root)
{
    // The length sits in bits 16 to 27 of sizeWord. The value is raw and may be NotCounted, so
    // callers must test for that before doing arithmetic with it.
    RootRecord* record = RootOf(root.Handle());
    return record ? static_cast<int>((record->sizeWord >> 16) & 0xFFF) : 0;
}

} // namespace

void Node::UpdateGameLength() const
{
    // Recounts the main line from the root and leaves early when the stored length already agrees,
    // so that an unchanged game does not reach NoteChanged.
    Node root = Root();
    if (!root.IsRoot())
        return;
    int count = root.CountMainLineMoves();
    int stored = RawGameLength(root);
    if (stored != NotCounted && stored == count)
        return;
    StoreGameLength(root, count);
    root.NoteChanged();
}

void Node::AdjustGameLength(int delta) const
{
    // A known length is moved by delta without walking the line. If none was counted yet, a full
    // count is stored and delta is dropped, so the tree must already contain the change when this
    // is called.
    Node root = Root();
    if (!root.IsRoot())
        return;
    int stored = RawGameLength(root);
    if (stored == NotCounted)
        StoreGameLength(root, root.CountMainLineMoves());
    else
        StoreGameLength(root, stored + delta);
    root.NoteChanged();
}

// --- Game information

int Node::GetResultWinner(bool& wonByResignation) const
{
    // The root keeps RE as a root field while other nodes hold it as a property object, hence the
    // two ways of reading. With no result text the answer is 0 and the flag stays false.
    wonByResignation = false;
    WideString result;
    if (IsRoot())
        GetRootFieldText(Prop::RE, result);
    else if (auto* re = dynamic_cast<TextProperty*>(FindProp(Prop::RE)))
        result = re->Text();
    if (result.IsEmpty())
        return 0;
    return ResultWinnerOf(result, wonByResignation);
}

namespace {

int YearOf(const WideString& date, int* endOut)
{
    // Skips to the first digit and reads a year of three or four digits. "c. 1846" gives 1846 with
    // *endOut set to 7, the position after the year. On failure the result is 0 and *endOut is
    // left alone.
    int i = 0;
    while (i < date.Length() && !IsDigit(date[i]))
        ++i;
    if (i + 2 >= date.Length() || !IsDigit(date[i + 1]) || !IsDigit(date[i + 2]))
        return 0;
    int year = (date[i] - u'0') * 100 + (date[i + 1] - u'0') * 10 + (date[i + 2] - u'0');
    // A three-digit year is accepted only where the text ends with it: "846" gives 846, but
    // "846-05" gives 0.
    if (i + 3 == date.Length())
    {
        if (endOut)
            *endOut = i + 3;
        return year;
    }
    // A fifth digit means the run is not a year, so the text is refused instead of being cut to
    // four digits.
    if (!IsDigit(date[i + 3]) || (i + 4 < date.Length() && IsDigit(date[i + 4])))
        return 0;
    if (endOut)
        *endOut = i + 4;
    return year * 10 + (date[i + 3] - u'0');
}

bool DateOf(Node node, WideString& date)
{
    if (node.IsRoot())
        return node.GetRootFieldText(Prop::DT, date);
    auto* dt = dynamic_cast<TextProperty*>(node.FindProp(Prop::DT));
    if (!dt)
        return false;
    date = dt->Text();
    return true;
}

void AppendPadded(WideString& text, int value, int digits)
{
    WideString number;
    number.AppendInt(value);
    // Zeros are added only up to the wanted width, so 7 in two digits becomes "07" and a longer
    // number is written in full.
    for (int i = number.Length(); i < digits; ++i)
        text += u'0';
    text += number;
}

} // namespace

int Node::GetYear() const
{
    WideString date;
    Root().GetRootFieldText(Prop::DT, date);
    return YearOf(date, nullptr);
}

bool Node::NormalizeDate(WideString& text) const
{
    WideString date;
    if (!DateOf(*this, date))
        return false;
    // The bounds test inside this helper lets it be asked about positions past the end, where it
    // answers false.
    auto digitsAt = [&date](int from, int n) {
        for (int i = from; i < from + n; ++i)
            if (i >= date.Length() || !IsDigit(date[i]))
                return false;
        return true;
    };
    // A text that already begins with the form 1846-05-12 is copied without parsing. The test on
    // the eleventh character keeps a longer digit run, such as a three-digit day, out of this
    // shortcut.
    if (date.Length() >= 10 && digitsAt(0, 4) && date[4] == u'-' && digitsAt(5, 2) && date[7] == u'-' &&
        digitsAt(8, 2) && (date.Length() == 10 || !IsDigit(date[10])))
    {
        date.SubString(0, 9, text);
        return true;
    }
    int end = 0;
    int year = YearOf(date, &end);
    if (year == 0)
        return false;
    // Month and day are optional and stay 0 when missing, so "1846-7" becomes "1846-07-00". A
    // hyphen counts only if a digit follows it; otherwise parsing ends and the rest of the text is
    // ignored.
    int month = 0, day = 0;
    int pos = end;
    if (pos + 1 < date.Length() && date[pos] == u'-' && IsDigit(date[pos + 1]))
    {
        ++pos;
        // The limit of 1000 stops the number from overflowing on a long digit run; what it lets
        // through is still refused by the range check below.
        while (pos < date.Length() && IsDigit(date[pos]) && month < 1000)
            month = month * 10 + (date[pos++] - u'0');
        if (pos + 1 < date.Length() && date[pos] == u'-' && IsDigit(date[pos + 1]))
        {
            ++pos;
            while (pos < date.Length() && IsDigit(date[pos]) && day < 1000)
                day = day * 10 + (date[pos++] - u'0');
        }
    }
    if (year < 1 || year > 9999 || month > 12 || day > 31)
        return false;
    // The fixed width with leading zeros makes plain text order equal to date order, and a date
    // without a day sorts before the dated ones of its month.
    text.Clear();
    AppendPadded(text, year, 4);
    text += u'-';
    AppendPadded(text, month, 2);
    text += u'-';
    AppendPadded(text, day, 2);
    return true;
}

int Node::GetPlayerRank(int colour, bool assumePro) const
{
    // Ranks become one number that grows with strength: "5k" gives -5, "3d" gives 3 and "5p" gives
    // 8. A missing or unreadable rank gives the fallback, 7 if professionals are assumed and
    // otherwise 0.
    Node root = Root();
    RootRecord* record = RootOf(root.m_handle);
    int fallback = assumePro ? 7 : 0;
    if (!record)
        return fallback;
    // Text index 0 means that the root has no such text, so it must not be looked up in the pool.
    uint32_t index = record->texts[RootTextSlot(colour == 2 ? Prop::WR : Prop::BR)];
    if (index == 0)
        return fallback;
    const WideString& rank = PoolText(index);
    int pos = 0;
    while (pos < rank.Length() && IsBlankChar(rank[pos]))
        ++pos;
    int n = 0;
    if (pos >= rank.Length() || !IsDigit(rank[pos]))
        return fallback;
    // The limit keeps n from overflowing on a long run of digits.
    while (pos < rank.Length() && IsDigit(rank[pos]) && n < 100000)
        n = n * 10 + (rank[pos++] - u'0');
    if (n == 0)
        return fallback;
    // One blank may stand between the number and its letter, so "3 dan" is read like "3d".
    char16_t c = pos < rank.Length() ? rank[pos] : 0;
    if (IsBlankChar(c))
        c = pos + 1 < rank.Length() ? rank[pos + 1] : 0;
    // Professional ranks share three steps: 1 to 4 give 7, 5 to 7 give 8, and anything higher
    // gives 9.
    auto professional = [n]() { return n <= 4 ? 7 : n <= 7 ? 8 : 9; };
    switch (c)
    {
    case u'p':
        return professional();
    case u'd':
        // A "d" alone does not say which kind of dan is meant. The assumption decides, and "ama"
        // or "pro" in the text overrides it: "3d" is 7 when professionals are assumed and 3 when
        // not.
        if (assumePro)
            return rank.Contains(u"ama", false) ? n : professional();
        return rank.Contains(u"pro", false) ? professional() : n;
    case u'k':
        return -n;
    default:
        return fallback;
    }
}

// HO weighs three times as much as CH, so sorting by this code goes by HO first as long as CH
// stays within 0 to 2.
int Node::GetMarkCode() const { return GetIntProp(Prop::CH) + 3 * GetIntProp(Prop::HO); }

// --- Handicap and settings

void HandicapPoints(int s, int h, CellList& points)
{
    // Fills points with h stones for a board of size s, in groups of up to four that mirror each
    // other. With s 19 and h 5 the centre (10,10) comes first and the four corner points at
    // distance 4 use up the rest.
    points.Clear();
    if (h < 2)
        return;
    int c = (s + 1) / 2;
    int remaining = h;
    // Points outside the board are dropped silently, so a tiny board can end up with fewer than h
    // stones, or none.
    auto add = [&points, s](int row, int column) {
        if (row >= 1 && row <= s && column >= 1 && column <= s)
            points.Append(static_cast<uint32_t>(MakePoint(column, row)));
    };
    // Places two opposite points, then a third and a fourth only if that many stones are still
    // due. For h 6 on size 19, the corners take four and the next step sets just (10,16) and
    // (10,4).
    auto step = [&](int a, int b) {
        if (remaining <= 0)
            return;
        add(a, s + 1 - b);
        add(s + 1 - a, b);
        if (remaining > 2)
            add(b, a);
        if (remaining > 3)
            add(s + 1 - b, s + 1 - a);
        remaining = remaining > 4 ? remaining - 4 : 0;
    };
    // An odd count above 4 takes the centre first, which leaves an even number for the symmetric
    // groups. With 3 stones the centre stays empty and three corners are used.
    if (h > 4 && h % 2 == 1)
    {
        add(c, c);
        --remaining;
    }
    if (s >= 13)
    {
        int d = (c - 4) / 2;
        step(4, 4);
        step(c, 4);
        step(3, 3);
        step(7, 7);
        step(c, 3);
        step(c - d, 4);
        step(c + d, 4);
    }
    else
    {
        step(3, 3);
        step(c, 3);
        step(4, 4);
    }
}

void Node::PlaceHandicapStones(int size, int handicap) const
{
    // Below two stones there is no handicap position, so stones and player to move left from an
    // earlier setting are removed.
    if (handicap < 2)
    {
        DeleteProp(Prop::AB);
        DeleteProp(Prop::PL);
        return;
    }
    // Both objects are created before either is added, so a failed creation leaves the node as it
    // was. Deleting the one that is null does nothing.
    auto* stones = static_cast<AddStoneProperty*>(Property::Create(Prop::AB));
    auto* player = static_cast<PlayerProperty*>(Property::Create(Prop::PL));
    if (!stones || !player)
    {
        delete stones;
        delete player;
        return;
    }
    HandicapPoints(size, handicap, stones->Points());
    // The handicap stones belong to colour 1, so colour 2 moves first.
    player->SetColour(2);
    // A board too small for handicap points gets no stones, and no empty list that a save
    // would leave out.
    if (stones->Points().IsEmpty() || !AddProp(stones))
        delete stones;
    // The node owns a property only once AddProp has returned true; after a refusal it must be
    // deleted here.
    if (!AddProp(player))
        delete player;
}

void Node::ApplyGameSettings(const GameSettings& settings) const
{
    SetIntProp(Prop::SZ, settings.size);
    // KM holds sixteenths of a point as an integer, so 6.5 is stored as 104. A komi of 0 writes
    // nothing and leaves an existing KM in place.
    if (settings.komi != 0)
        SetIntProp(Prop::KM, static_cast<int>(settings.komi * 16));
    if (settings.handicap >= 2)
    {
        // HA is recorded for free placement too; the stones and the rules text follow only for
        // fixed placement on boards of at least size 9.
        SetIntProp(Prop::HA, settings.handicap);
        if (!settings.freeHandicap && settings.size >= 9)
        {
            PlaceHandicapStones(settings.size, settings.handicap);
            SetTextProp(Prop::RU, WideString(u"Japanese"));
        }
    }
    if (GetOption(Opt::SaveMarkup) != 0)
        SetIntProp(Prop::ST, GetMarkupFlags());
}

bool Node::CheckCouponPasses(int& lastCoupon, int& balance) const
{
    // Replays the passes on the path to this node, each taking the current coupon. Balance adds
    // those of colour 1 and subtracts the others: with coupons starting at 10 and falling by 1,
    // three alternating passes begun by colour 1 give 10 - 9 + 8 = 9, and lastCoupon is 8.
    lastCoupon = 0;
    balance = 0;
    auto* coupons = dynamic_cast<CouponProperty*>(Root().FindProp(Prop::EG));
    if (!coupons)
        return false;
    int value = coupons->First();
    CellList path;
    PathToRoot(path);
    for (uint32_t handle : path)
    {
        Node n(handle);
        uint32_t move = n.GetMove();
        if (MovePoint(move) != PASS_MOVE)
            continue;
        // With a positive lowest coupon the stack can run out, and one more pass makes the check
        // fail. The outputs then still hold the state after the last valid pass.
        if (coupons->Lowest() >= 0 && value < coupons->Lowest())
            return false;
        lastCoupon = value;
        balance += MoveColour(move) == 1 ? value : -value;
        value -= coupons->Decrease();
        // A lowest value of 0 or less can be taken again and again. A positive one drops value to
        // 0, which is below the lowest and so marks the stack as used up for the test above.
        if (value < coupons->Lowest())
            value = coupons->Lowest() <= 0 ? coupons->Lowest() : 0;
    }
    return true;
}

bool Node::GetCouponTaken(int& value) const
{
    // Only a pass takes a coupon. For a pass node, the last coupon handed out in the replay is its
    // own.
    value = 0;
    if (!HasMove() || MovePoint(GetMove()) != PASS_MOVE)
        return false;
    int balance = 0;
    return CheckCouponPasses(value, balance);
}

// --- Whole-tree changes

void Node::SwapColors() const
{
    SwapMoveColor();
    if (IsRoot())
    {
        // With no move here, no PL and no move in the first child, nothing records who is to play
        // and the default would survive the swap. The PL must be added before the loop below,
        // which then swaps it with the other properties.
        Node child = FirstChild();
        if (!HasMove() && FindProp(Prop::PL) == nullptr && (child.IsNull() || !child.HasMove()))
        {
            if (Property* player = Property::Create(Prop::PL))
                if (!AddProp(player))
                    delete player;
        }
        // Komi counts in favour of one side, so it changes sign when the sides trade places.
        SetRootIntField(Prop::KM, -GetRootIntField(Prop::KM));
    }
    if (NodeRecord* record = RecordOf(m_handle))
        for (PropertyList::Iterator it(record->props); it; it.Next())
            (*it)->SwapColors();
}

void Node::SwapColorsSubtree() const
{
    // The order of the visits does not matter: SwapColors asks only whether a child has a move,
    // never which colour it has.
    NodeWalk walk(*this, false, true);
    for (Node n; walk.Next(n);)
        n.SwapColors();
}

int Node::SetSubtreeNodeCounts() const
{
    // An explicit stack replaces recursion, since a long game is a very deep tree. Each frame
    // holds the next child to visit and a count that starts at 1 for the node itself.
    struct Frame
    {
        Node node;
        Node nextChild;
        int count;
    };
    std::vector<Frame> stack{{*this, FirstChild(), 1}};
    int total = 0;
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (!top.nextChild.IsNull())
        {
            // The push can move the vector's storage and leave top dangling, so the child is
            // copied and nextChild advanced first, and top is not used afterwards.
            Node child = top.nextChild;
            top.nextChild = child.NextSibling();
            stack.push_back({child, child.FirstChild(), 1});
            continue;
        }
        Frame done = top;
        stack.pop_back();
        // The starting node gets its NN in any case, the others only where the parent has
        // variations. If a node has two children and one of these has a single child, the node
        // gets 4, the children 2 and 1, and the grandchild none.
        if (stack.empty())
        {
            done.node.SetIntProp(Prop::NN, done.count);
            total = done.count;
        }
        else
        {
            if (stack.back().node.HasVariations())
                done.node.SetIntProp(Prop::NN, done.count);
            // A finished count flows into the parent's frame, so a frame is complete once its last
            // child has been popped.
            stack.back().count += done.count;
        }
    }
    return total;
}

void Node::RemoveNodeCounts() const
{
    NodeWalk walk(*this, false, true);
    for (Node n; walk.Next(n);)
        n.DeleteProp(Prop::NN);
}

// --- Replay on a bit board

void Node::PlayOnBitBoard(BitBoard& board, int* capturedOut, int* countOut) const
{
    // A node without a move applies its setup stones instead. In that case, and for a move skipped
    // below, capturedOut and countOut are not written here, so the caller must set them
    // beforehand.
    if (!HasMove())
    {
        ApplySetupToBitBoard(board);
        return;
    }
    uint32_t move = GetMove();
    int p = MovePoint(move);
    // Special moves such as a pass have no point on the board, so they skip the tests that drop
    // moves outside the board or onto a stone.
    if (IsSpecialMove(p))
        board.Play(move, capturedOut, countOut);
    else if (IsOnBoardOfSize(p, board.Size()) && !board.IsOccupied(p))
        board.Play(move, capturedOut, countOut);
}

void Node::ApplySetupToBitBoard(BitBoard& board) const
{
    // Collects the listed points that lie on this board. False means the property is absent; a
    // list entirely outside the board still gives true, with an empty set.
    auto clipped = [&](int number, PointSet& set) {
        set.Clear();
        auto* list = dynamic_cast<ListProperty*>(FindProp(number));
        if (!list)
            return false;
        for (uint32_t p : list->Points())
            if (IsOnBoardOfSize(static_cast<int>(p), board.Size()))
                set.Add(static_cast<int>(p));
        return true;
    };
    PointSet set;
    if (clipped(Prop::AB, set))
        board.AddStones(set, 1);
    if (clipped(Prop::AW, set))
        board.AddStones(set, 2);
    // AE comes last, so a point that is also listed in AB or AW ends up empty.
    if (clipped(Prop::AE, set))
        board.RemoveStones(set);
}

// --- Variation labels

bool Node::IsLabelledVariation() const
{
    if (IsVariation())
        return true;
    // A node that is not itself a variation but has a following sibling counts as labelled if its
    // name says more than the plain first label, "a" or "(a)".
    if (NextSibling().IsNull() || Parent().IsNull())
        return false;
    WideString name;
    if (!GetTextProp(Prop::N, name) || name.IsEmpty())
        return false;
    return !(name == u"a" || name == u"(a)");
}

Node Node::FindVariationStart(Node stop) const
{
    // Climbs to the root or to stop and returns the labelled variation nearest the top, since each
    // hit replaces the one below it. The result is null if this node is stop, if stop is not an
    // ancestor, or if no node on the way qualifies; stop itself is not tested.
    if (*this == stop)
        return Node();
    Node highest;
    bool metStop = stop.IsNull();
    for (Node n = *this; !n.IsNull(); n = n.Parent())
    {
        if (!stop.IsNull() && n == stop)
        {
            metStop = true;
            break;
        }
        if (!n.Parent().IsNull() && n.IsLabelledVariation())
            highest = n;
    }
    return metStop ? highest : Node();
}

// --- Sorting

namespace {

int CompareFieldTexts(const WideString& a, const WideString& b, int number, int mode)
{
    // The mode carries the column that was asked for, because several columns are drawn from the
    // same RE text.
    if (number == Prop::RE)
        return CompareResults(a, b, mode);
    if (number == Prop::Winner || number == Prop::Loser)
        number = Prop::PB;
    return CompareTextValues(a, b, number);
}

// Language 9 counts as untranslated even when a table is loaded.
bool TranslationActive() { return GetTranslationTable() != nullptr && GetLanguage() != 9; }

// Reads a fixed root field as comparisons see it. A text is the one shown: straight from the
// root or the shared pool when no translation applies (sorting compares many games), else a
// translated copy in scratch.
void ReadRootField(Node root, int number, RootSortValue& out, WideString& scratch)
{
    out.isInt = Node::IsRootIntField(number);
    if (out.isInt)
    {
        out.intValue = root.GetRootIntField(number);
        return;
    }
    if (number == Prop::Score)
        number = Prop::RE;
    // The index is kept even when the text comes from elsewhere, so that the comparison can
    // recognise a shared text without reading it.
    out.poolIndex = static_cast<uint32_t>(root.GetRootTextIndex(number));
    out.text = nullptr;
    RootRecord* record = RootOf(root.Handle());
    // GN and DT live in the root record itself, so out.text points into it and is valid only as
    // long as the record stays in place.
    if (record && (number == Prop::GN || number == Prop::DT))
    {
        out.text = number == Prop::GN ? &record->gn : &record->dt;
        out.readable = !out.text->IsEmpty();
        return;
    }
    // Here out.text stays null, which tells the comparison to fetch the text from the pool by its
    // index.
    if (record && RootTextSlot(number) >= 0 && !(IsTranslatedInfoProperty(number) && TranslationActive()))
    {
        out.readable = out.poolIndex != 0;
        return;
    }
    // From here on out refers to the caller's scratch string, which must outlive it.
    out.text = &scratch;
    out.readable = root.GetRootFieldText(number, scratch);
}

int CompareRootFieldValues(const RootSortValue& x, const RootSortValue& y, int number, bool ascending, int mode)
{
    int result;
    if (x.isInt)
        result = Sign(static_cast<long long>(x.intValue) - y.intValue);
    else
    {
        if (number == Prop::Score)
            number = Prop::RE;
        // The same nonzero pool index means the same text, so the games tie without a text
        // comparison.
        if (x.poolIndex == y.poolIndex && x.poolIndex != 0)
            return 0;
        if (!x.readable || !y.readable)
            return 0;
        const WideString& a = x.text ? *x.text : PoolText(x.poolIndex);
        const WideString& b = y.text ? *y.text : PoolText(y.poolIndex);
        // The integers read in advance are used only if both sides have them; otherwise the full
        // rules for the field apply.
        if (x.integerRead && y.integerRead)
            result = CompareByLeadingIntegers(a, x.hasInteger, x.integer, b, y.hasInteger, y.integer);
        else
            result = number >= Prop::FirstDynamic ? a.Compare(b) : CompareFieldTexts(a, b, number, mode);
    }
    return ascending ? result : -result;
}

int CompareRootFieldsMode(Node a, Node b, int number, bool ascending, int mode)
{
    // The strings are declared out here because x and y may point into them during the comparison.
    WideString scratchA, scratchB;
    RootSortValue x, y;
    ReadRootField(a, number, x, scratchA);
    ReadRootField(b, number, y, scratchB);
    return CompareRootFieldValues(x, y, number, ascending, mode);
}

// Where only one of two nodes has the property: games without it come first when ascending.
int ComparePresence(bool hasA, bool hasB, bool ascending)
{
    return hasA == hasB ? 0 : hasA == ascending ? 1 : -1;
}

int CompareObjects(Node a, Node b, int numberA, int numberB, bool ascending, int mode)
{
    bool hasA = a.HasProp(numberA);
    bool hasB = b.HasProp(numberB);
    if (hasA && hasB)
    {
        if (a.IsRoot() && b.IsRoot() && Node::IsRootFixedField(numberA) && Node::IsRootFixedField(numberB))
        {
            // Two different fields, as in CompareProps, cannot share the fast path: both are read
            // as text and compared by the rules of numberA.
            if (numberA == numberB)
                return CompareRootFieldsMode(a, b, numberA, ascending, mode);
            WideString x, y;
            a.GetRootFieldText(numberA, x);
            b.GetRootFieldText(numberB, y);
            int result = CompareFieldTexts(x, y, numberA, mode);
            return ascending ? result : -result;
        }
        Property* x = a.FindProp(numberA);
        Property* y = b.FindProp(numberB);
        if (!x || !y)
            return 0;
        // The direction is handed to Compare itself, so the result must not be negated again here.
        return Sign(x->Compare(*y, ascending, mode));
    }
    if (hasA != hasB)
        return ComparePresence(hasA, hasB, ascending);
    if (numberA == Prop::MarkColumn && numberB == Prop::MarkColumn)
    {
        int result = Sign(static_cast<long long>(a.GetMarkCode()) - b.GetMarkCode());
        return ascending ? result : -result;
    }
    return 0;
}

} // namespace

int Node::CompareRootFields(Node other, int number, bool ascending) const
{
    return CompareRootFieldsMode(*this, other, number, ascending, number);
}

int Node::CompareByProp(Node other, int number, bool ascending) const
{
    if (number >= Prop::Slots)
    {
        // A tag column: the values of the tag in the two games' tag texts.
        WideString a;
        WideString b;
        bool hasA = GetPropText(number, a) && !a.IsEmpty();
        bool hasB = other.GetPropText(number, b) && !b.IsEmpty();
        if (hasA != hasB)
            return hasA == ascending ? 1 : -1;
        int result = hasA ? Sign(a.Compare(b)) : 0;
        return ascending ? result : -result;
    }
    // The mode keeps the requested column after number turns into RE below, so a sort by score
    // still compares scores.
    int mode = number;
    if (number == Prop::Score)
    {
        // Roots answer 158 from their RE field; below the root it is the RE object.
        if (!IsRoot() || !other.IsRoot())
            number = Prop::RE;
    }
    return CompareObjects(*this, other, number, number, ascending, mode);
}

int Node::CompareProps(Node other, int numberA, int numberB, bool ascending) const
{
    return CompareObjects(*this, other, numberA, numberB, ascending, numberA);
}

void Node::ReadSortValue(int number, RootSortValue& out, std::deque<WideString>& owned) const
{
    // If prepared stays false, the value was not read and this column has to be compared through
    // CompareByProp.
    out = RootSortValue();
    out.number = number;
    // As CompareObjects: only a root's fixed fields are compared from the root record.
    if (number >= Prop::Slots || !IsRoot() || !IsRootFixedField(number))
        return;
    out.prepared = true;
    out.has = HasProp(number);
    WideString scratch;
    ReadRootField(*this, number, out, scratch);
    if (out.text == &scratch)
    {
        // The scratch string dies with this call, so it moves into owned. A deque keeps references
        // to its elements valid when more are appended, which a vector would not; owned must live
        // as long as the sort values.
        owned.push_back(std::move(scratch));
        out.text = &owned.back();
    }
    // A sort compares each value many times: the leading integer of a text ordered by it is
    // read here once.
    if (!out.isInt && out.readable && number < Prop::FirstDynamic && number != Prop::Score && number != Prop::RE &&
        number != Prop::Winner && number != Prop::Loser && ComparesByLeadingInteger(number))
    {
        // Result, score, winner and loser columns are left out above because CompareFieldTexts
        // gives them rules of their own.
        out.integerRead = true;
        out.hasInteger = ReadLeadingInteger(out.text ? *out.text : PoolText(out.poolIndex), out.integer);
    }
}

int Node::CompareSortValues(const RootSortValue& a, const RootSortValue& b, bool ascending)
{
    // Both values must be prepared and belong to the same column, since a.number serves as field
    // and mode for the two of them.
    if (a.has && b.has)
        return CompareRootFieldValues(a, b, a.number, ascending, a.number);
    return ComparePresence(a.has, b.has, ascending);
}

int Node::CompareByKeys(Node other, const CellList& keys) const
{
    // Keys are signed column numbers stored unsigned: 5 sorts by column 5 ascending, -5
    // descending. The first column that differs decides, so the order of the keys is their
    // priority.
    for (uint32_t key : keys)
    {
        int k = static_cast<int>(key);
        int result = CompareByProp(other, k > 0 ? k : -k, k > 0);
        if (result != 0)
            return result;
    }
    return 0;
}

// --- Property statistics

void PropertyCounts::Clear()
{
    for (int i = 0; i < Prop::Slots; ++i)
        counts[i] = sizes[i] = 0;
}

namespace {

int IdentLength(int number)
{
    // An identifier fills both characters without a terminator, so a zero in second place marks a
    // one-letter identifier.
    char id[2];
    PropertyIdent(number, id);
    return id[0] == 0 ? 0 : id[1] == 0 ? 1 : 2;
}

} // namespace

void PropertyCounts::AddNode(Node node, bool withSizes)
{
    if (node.HasMove())
    {
        int number = MoveColour(node.GetMove()) == 2 ? Prop::W : Prop::B;
        ++counts[number];
        // A move takes five bytes when written: one letter, two brackets and two coordinates, as
        // in B[pd].
        if (withSizes)
            sizes[number] += 5;
    }
    if (node.IsRoot())
    {
        for (int number : Node::RootFieldOrder)
        {
            uint32_t flags = PropertyFlags(number);
            if (!node.HasRootField(number) || (flags & PropFlag::StrengthHeader))
                continue;
            // Fields that are never written still count as occurrences; only their size stays out.
            ++counts[number];
            NarrowString text;
            // The size is the value plus two brackets plus the identifier: SZ[19] gives 2 + 2 + 2
            // = 6. Code page 65001 is UTF-8, so lengths are in bytes of that encoding.
            if (withSizes && !(flags & PropFlag::NeverWritten) && node.WriteRootField(number, text, 4, 19, 65001))
                sizes[number] += static_cast<uint32_t>(text.Length() + 2 + IdentLength(number));
        }
    }
    if (!node.HasPropertyList())
        return;
    for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
    {
        Property* object = *it;
        int number = object->Number();
        uint32_t flags = object->Flags();
        // The range check protects the two arrays, which have one entry for each number below
        // Prop::Slots.
        if (number < 0 || number >= Prop::Slots || (flags & PropFlag::StrengthHeader))
            continue;
        ++counts[number];
        NarrowString text;
        if (withSizes && !(flags & PropFlag::NeverWritten))
        {
            object->ValueToText(text, 4, 19, 65001);
            char id[2];
            object->GetId(id);
            int identLength = id[0] == 0 ? 0 : id[1] == 0 ? 1 : 2;
            // An unknown property may have an identifier longer than two characters, so its real
            // length replaces the one from GetId.
            if (const auto* unknown = dynamic_cast<const UnknownProperty*>(object))
                identLength = unknown->Identifier().Length();
            sizes[number] += static_cast<uint32_t>(text.Length() + 2 + identLength);
        }
    }
}

void PropertyCounts::AddNodes(const CellList& nodes, bool withSizes)
{
    for (uint32_t handle : nodes)
        AddNode(Node(handle), withSizes);
}

void PropertyCounts::SumGroupRows()
{
    // Adds to each group header the rows that carry all of its group bits, so members with counts
    // 3 and 4 add 7. Run it once, after the last AddNode: a second run would add the same rows
    // again.
    for (int header = 1; header < Prop::Slots; ++header)
    {
        uint32_t flags = PropertyFlags(header);
        if (!(flags & PropFlag::Header) || (flags & PropFlag::StrengthHeader))
            continue;
        uint32_t group = flags & ~PropFlag::Header;
        // A header without group bits would match every ordinary row, so it is skipped.
        if (group == 0)
            continue;
        for (int number = 1; number < Prop::Slots; ++number)
        {
            uint32_t f = PropertyFlags(number);
            // Other headers are not summed, as their totals would count the same properties twice.
            if ((f & PropFlag::Header) || (f & group) != group)
                continue;
            counts[header] += counts[number];
            sizes[header] += sizes[number];
        }
    }
}
