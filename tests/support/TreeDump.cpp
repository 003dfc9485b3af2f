/*
 * Writes one line per node by walking the tree with a stack instead of recursion. Property texts
 * are sorted within a node, while the order of siblings shows in the dump.
 */
#include "TreeDump.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "records/Property.h"
#include "records/PropertyValues.h"

std::string DumpTree(Node root, int leaveOut)
{
    std::ostringstream out;
    // Pre-order with an explicit stack: trees in these tests are deeper than a call stack.
    std::vector<std::pair<Node, int>> stack{{root, 0}};
    while (!stack.empty())
    {
        auto [node, depth] = stack.back();
        stack.pop_back();
        std::vector<Node> children;
        for (Node child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            children.push_back(child);
        // Pushed last to first, so that the first child is popped next and its whole subtree is
        // written before its next sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, depth + 1});
        out << depth << ':';
        // Only the move is in hexadecimal; the stream goes back to decimal for the numbers that
        // follow.
        if (node.HasMove())
            out << " move " << std::hex << node.GetMove() << std::dec;
        NarrowString value;
        if (node.IsRoot())
        {
            for (int number : Node::RootFieldOrder)
            {
                // Trees that differ only in these three root fields give equal dumps.
                if (number == Prop::NM || number == Prop::AP || number == Prop::FF)
                    continue;
                if (node.WriteRootField(number, value, 4, 19, 65001))
                    out << ' ' << number << '[' << value << ']';
            }
        }
        // The order of properties inside a node carries no meaning.
        std::vector<std::string> properties;
        if (node.HasPropertyList())
        {
            for (PropertyList::Iterator it(node.GetPropertyList()); it; it.Next())
            {
                if (leaveOut != 0 && (*it)->Number() == leaveOut)
                    continue;
                char id[2] = {0, 0};
                (*it)->GetId(id);
                // A zero second byte means an identifier of one letter.
                std::string identifier(id, id[1] ? 2 : 1);
                // An unknown property carries its own identifier, which replaces the one from
                // GetId.
                if (const auto* unknown = dynamic_cast<const UnknownProperty*>(*it))
                    identifier = unknown->Identifier().Data();
                (*it)->ValueToText(value, 4, 19, 65001);
                properties.push_back(std::to_string((*it)->Number()) + identifier + "[" + value.Data() + "]");
            }
        }
        std::sort(properties.begin(), properties.end());
        for (const std::string& property : properties)
            out << ' ' << property;
        out << '\n';
    }
    return out.str();
}

