/*
 * Changes annotations, marks and markup settings in the game record and keeps the display and the
 * file's modified state in step. The edits share one pattern: find the node, hold a
 * GameChangeGuard while its properties change, then report the modification to the user interface.
 * New properties are built by Property::Create and stay owned by a unique_ptr until the node
 * accepts them. The markup command works on options first and on the game root afterwards, and the
 * translation check walks the games twice.
 */
#include "commands/AnnotationCommands.h"

#include <memory>

#include "board/GoBoard.h"
#include "board/Point.h"
#include "commands/NavigationCommands.h"
#include "commands/OptionCommands.h"
#include "commands/UserInterface.h"
#include "foundation/Options.h"
#include "records/GamesArray.h"
#include "records/Property.h"
#include "records/PropertyValues.h"
#include "resources/StringTable.h"

namespace {

// The node's move annotation (TE, BM, IT or DO); null when it has none.
Property* MoveAnnotation(Node node)
{
    for (int number : {Prop::TE, Prop::BM, Prop::IT, Prop::DO})
        if (Property* object = node.FindProp(number))
            return object;
    return nullptr;
}

// Gives 0 for null as well as for a property that is not an IntProperty, so callers need no check
// of their own.
int IntValue(const Property* object)
{
    auto* value = dynamic_cast<const IntProperty*>(object);
    return value ? value->Value() : 0;
}

// Removes a present value-1 mark or adds one; true when it was added.
bool ToggleMark(Node node, int number)
{
    Property* present = node.FindProp(number);
    // Only strength 1 is toggled off; a mark of strength 2 does not count as present here and goes
    // on to the adding branch.
    if (present && dynamic_cast<MultipleProperty*>(present) && IntValue(present) == 1)
    {
        node.DeleteProp(number);
        return false;
    }
    // Ownership passes to the node only when AddProp succeeds; otherwise the unique_ptr frees the
    // property.
    std::unique_ptr<Property> mark(Property::Create(number));
    if (mark && node.AddProp(mark.get()))
        mark.release();
    return true;
}

} // namespace

// --- AnnotationCmd

AnnotationCmd::AnnotationCmd(UserInterface* ui, int number, int value)
    : Command(ui, CmdFlag::None), m_number(number), m_value(value)
{
}

bool AnnotationCmd::Perform()
{
    SetAnnotation(m_number, m_value);
    return true;
}

void AnnotationCmd::SetAnnotation(int number, int value)
{
    Node node = m_owner->GetCurrentGame();
    if (!node)
        return;
    GameChangeGuard guard(node);
    // For TE with value 2, a node at TE strength 2 has number turned into IT, which is absent and
    // gets added. The next call finds IT, selects it again with value 0, and the code below
    // removes it. BM runs the same way through DO.
    if (value == 2 && (number == Prop::TE || number == Prop::BM))
        if (const Property* present = MoveAnnotation(node))
        {
            const int strongCycle = number == Prop::TE ? Prop::IT : Prop::DO;
            if (present->Number() == number && IntValue(present) == 2)
            {
                number = strongCycle;
                value = 0;
            }
            else if (present->Number() == strongCycle)
            {
                number = strongCycle;
                value = 0;
            }
        }

    Property* present = node.FindProp(number);
    // A property without strength goes whenever it is present. One with strengths goes for value 0
    // or for its own strength: value 2 on strength 2 removes it, while value 2 on strength 1 sets
    // the new strength.
    const bool remove = present && (dynamic_cast<SimpleProperty*>(present) ||
                                     (dynamic_cast<MultipleProperty*>(present) && (value == 0 || IntValue(present) == value)));
    if (remove)
        node.DeleteProp(number);
    else
    {
        std::unique_ptr<Property> added(Property::Create(number));
        if (auto* strength = dynamic_cast<MultipleProperty*>(added.get()); strength && value != 0)
            strength->SetValue(value);
        if (added && node.AddProp(added.get()))
            added.release();
    }
    m_owner->SetFileModified(true);
}

bool AnnotationCmd::IsEnabled()
{
    if (PropertyFlags(m_number) & PropFlag::MoveAnnotation)
    {
        Node node = m_owner->GetCurrentGame();
        return node && node.HasMove();
    }
    return true;
}

bool AnnotationCmd::IsChecked()
{
    Node node = m_owner->GetCurrentGame();
    if (!node)
        return false;
    if (const Property* present = node.FindProp(m_number))
        if (m_value == 0 || IntValue(present) == m_value)
            return true;
    // The plain TE or BM command also shows as checked on IT or DO, since the strength cycle of
    // SetAnnotation leads from one to the other.
    if (m_value == 0)
        return (m_number == Prop::TE && node.HasProp(Prop::IT)) || (m_number == Prop::BM && node.HasProp(Prop::DO));
    return false;
}

// --- MarkMoveCmd

MarkMoveCmd::MarkMoveCmd(UserInterface* ui, bool bad, int point)
    : Command(ui, CmdFlag::None), m_bad(bad), m_point(point)
{
}

bool MarkMoveCmd::Perform()
{
    UserInterface& ui = *m_owner;
    GameContest& record = ui.Record();
    // The navigation command is never performed here; it only lends its search for the node that
    // placed the stone.
    GoToMoveCmd search(&ui, m_point, false);
    Node node = search.FindStoneNode();
    if (!node)
    {
        const int colour = record.GetColorToPlay();
        if (!ui.DisplayBoard().IsLegal(m_point, colour))
        {
            ui.Beep(0);
            return false;
        }
        node = record.AddMove(MakeMove(m_point, colour), false, nullptr, nullptr, nullptr);
        if (!node)
        {
            ui.Beep(0);
            return false;
        }
        // The record must move to the new node before the mark is set, so that the display already
        // includes the stone when the label is added.
        record.GoToNode(node, false, -1);
        ui.AfterNavigate(false);
    }
    bool added;
    {
        GameChangeGuard guard(node);
        added = ToggleMark(node, m_bad ? Prop::BM : Prop::TE);
    }
    ui.SetFileModified(true);
    // This class overrides AfterPerform with an empty body, so the base version is called by hand,
    // ahead of the temporary label and its redraw.
    Command::AfterPerform();
    RecordDisplayData& shown = record.DisplayData();
    // The sign goes into the display data only, not into the record, and a label already at the
    // point is kept.
    if (added && shown.labels[m_point].IsEmpty())
    {
        shown.labels[m_point] = m_bad ? u"?" : u"!";
        ui.RefreshBoard(false);
    }
    return true;
}

// --- MarkupStyleCmd

MarkupStyleCmd::MarkupStyleCmd(UserInterface* ui, bool autoMarkup, bool alternate, bool uppercase, bool readMarkup,
                               bool saveMarkup)
    : Command(ui, CmdFlag::None), m_auto(autoMarkup), m_alternate(alternate), m_uppercase(uppercase),
      m_read(readMarkup), m_save(saveMarkup)
{
}

MarkupStyleCmd::MarkupStyleCmd(UserInterface* ui) : MarkupStyleCmd(ui, true, false, false, true, false) {}

bool StoreMarkupStyle(Node root, int style)
{
    int present = 0;
    const bool has = root.QueryIntProp(Prop::ST, present);
    GameChangeGuard guard(root);
    if (GetOption(Opt::SaveMarkup))
    {
        // An equal ST reports no change, so the caller does not mark the file modified for
        // nothing.
        if (has && present == style)
            return false;
        root.SetIntProp(Prop::ST, style);
        return true;
    }
    return has && root.DeleteProp(Prop::ST);
}

bool MarkupStyleCmd::Perform()
{
    // The options must be stored before StoreMarkupStyle runs, because it reads SaveMarkup from
    // them.
    SetOption(Opt::AutoMarkup, m_auto);
    SetOption(Opt::MarkupAlternate, m_alternate);
    SetOption(Opt::MarkupUppercase, m_uppercase);
    SetOption(Opt::ReadMarkup, m_read);
    SetOption(Opt::SaveMarkup, m_save);
    // The middle bit is inverted: it is set when automatic markup is off. Alternate and uppercase
    // with automatic markup give 1 | 0 | 4 = 5; all three off give 2.
    const int style = (m_alternate ? 1 : 0) | (m_auto ? 0 : 2) | (m_uppercase ? 4 : 0);
    m_owner->SetMarkupStyle(style);
    if (Node current = m_owner->GetCurrentGame())
        if (StoreMarkupStyle(current.Root(), style))
            m_owner->SetFileModified(true);
    OptionsCmd options(m_owner);
    return m_owner->Perform(options);
}

// --- CheckTranslateTextCmd

namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The comment without the letter that follows each '^' (the translators' placeholder kinds).
WideString WithoutPlaceholders(const WideString& text)
{
    // The '^' itself stays: "Move ^a of ^b" becomes "Move ^ of ^". A '^' before a digit, a space
    // or the end of the text drops nothing.
    WideString out;
    for (int i = 0; i < text.Length(); ++i)
    {
        out += text[i];
        if (text[i] == u'^' && i + 1 < text.Length() && IsLetter(text[i + 1]))
            ++i;
    }
    return out;
}

bool IsTranslatableText(const WideString& text)
{
    for (int id = 3600; id <= 3799; ++id)
    {
        const char* english = FindStringTableText(id);
        // The scan stops at the first id without text, so the strings must follow each other from
        // 3600 without a gap to be found.
        if (!english || !*english)
            return false;
        if (WideString(NarrowString(english), 65001) == text)
            return true;
    }
    return false;
}

} // namespace

bool CheckTranslateTextCmd::Perform()
{
    Node current = m_owner->GetCurrentGame();
    GameRecord& record = m_owner->Record();
    auto eachNode = [&](auto visit) {
        for (GamesNodeIterator it(record.Games(), record.GetGameIndex(), current.Root(), Direction::NextPreorder, true,
                                  false);
             it.More(); it.Next())
            visit(it.Current());
    };
    // Old results are cleared in a pass of their own, since the second pass adds to the RO it
    // finds; a repeated check would otherwise count on from the last total.
    eachNode([](Node node) {
        GameChangeGuard guard(node);
        node.DeleteProp(Prop::HO);
        node.DeleteProp(Prop::RO);
    });
    eachNode([](Node node) {
        WideString comment;
        if (!node.GetTextProp(Prop::C, comment))
        {
            // A missing comment matters only at a root; other nodes without one are passed over.
            if (node.IsRoot())
            {
                GameChangeGuard guard(node);
                node.SetIntProp(Prop::HO, 2);
            }
            return;
        }
        if (IsTranslatableText(WithoutPlaceholders(comment)))
            return;
        Node root = node.Root();
        GameChangeGuard guard(node);
        node.SetIntProp(Prop::HO, 1);
        // The running total is kept as text in the root, so each unmatched comment reads it, adds
        // one and writes it back: "1" becomes "2".
        WideString count;
        root.GetTextProp(Prop::RO, count);
        WideString next;
        next.AppendInt(count.ParseInt() + 1);
        root.SetTextProp(Prop::RO, next);
    });
    m_owner->SetFileModified(true);
    return true;
}
