// The node editing dialogs: the node's name, which nodes to delete, where to insert an empty
// node, and the range of move numbers that searches keep to. Their creators apply the fields
// (NodeNameCmd, DeleteNodesCmd, InsertNodeCmd, the find options) after OK.
#pragma once

#include "dialogs/MivorelDialog.h"

class NodeNameDialog : public MivorelDialogImpl<NodeNameDialog>
{
public:
    static constexpr int IDD = 211;
    NodeNameDialog(UserInterface& owner, const WideString& name) : MivorelDialogImpl(owner), nodeName(name) {}

    WideString nodeName;

protected:
    void LayoutDialog() override;
    void Exchange(ExchangeList& list) override { list.Text(1290, nodeName); }
};

// The radios of the choices whose command the owner would refuse are greyed; a stored
// choice among them moves to the first one left.
class DeleteNodesDialog : public MivorelDialogImpl<DeleteNodesDialog>
{
public:
    static constexpr int IDD = 233;
    explicit DeleteNodesDialog(UserInterface& owner);

    int deleteChoice;

protected:
    void LayoutDialog() override;
    void FillControls() override { EnableChoices(); }
    void Exchange(ExchangeList& list) override { list.Radio(1750, deleteChoice); }

private:
    void EnableChoices();
};

class InsertNodeDialog : public MivorelDialogImpl<InsertNodeDialog>
{
public:
    static constexpr int IDD = 251;
    explicit InsertNodeDialog(UserInterface& owner);

    int insertChoice;
    WideString newNodeName;

protected:
    bool OnInitDialog() override;
    void LayoutDialog() override;
    void FillControls() override { EnableChoices(); }
    void Exchange(ExchangeList& list) override
    {
        list.Radio(1832, insertChoice);
        list.Text(1836, newNodeName);
    }

private:
    void EnableChoices();
};

// From and To are checked against 0 to 9999 even while the range is off.
class MoveNumberDialog : public MivorelDialogImpl<MoveNumberDialog>
{
public:
    static constexpr int IDD = 252;
    explicit MoveNumberDialog(UserInterface& owner);

    int useRange;
    int fromMove;
    int toMove;

protected:
    void LayoutDialog() override;
    void EnableControls() override;
    void Exchange(ExchangeList& list) override
    {
        list.Check(1846, useRange);
        list.Int(1843, fromMove, 0, 9999);
        list.Int(1845, toMove, 0, 9999);
    }
};
