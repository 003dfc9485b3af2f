// The shape generator's steps: the opening moves of empty boards, and each step's motive on a
// small position together with the positions on which it must stay silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GenerationTestSupport.h"
#include "engine/generation/ShapeGenerator.h"
#include "engine/generation/ShapeRegistration.h"
#include "engine/tactics/MivoBoard.h"
#include "engine/tactics/MoveList.h"
#include "foundation/Options.h"

using namespace gentest;
using Step = ShapeGenerator::Step;

namespace {

// Runs single steps in place of the whole generation.
class StepRunner : public ShapeGenerator
{
public:
    using ShapeGenerator::ShapeGenerator;
    using ShapeGenerator::RunStep;
};

std::string EmptyDiagram(int n)
{
    std::string row;
    for (int i = 0; i < n; ++i)
        row += ". ";
    std::string diagram = "\n";
    for (int i = 0; i < n; ++i)
        diagram += row + "\n";
    return diagram;
}

struct Proposal
{
    int point;
    int motive;
    double value;
    bool operator==(const Proposal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Proposal& p)
{
    return out << '{' << p.point << ", " << p.motive << ", " << p.value << '}';
}

// Every entry of the list, primary and extra, in list order.
std::vector<Proposal> Proposals(const MoveList& list)
{
    std::vector<Proposal> all;
    for (int i = 0; i < list.Count() + list.ExtraCount(); ++i)
        all.push_back({MovePoint(list.Move(i)), list.Reason(i).Motive(), list.Value(i)});
    return all;
}

class ShapeStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartGenerationModules();
        DropReports();
        m_savedLibrary = GetOption(Opt::PlayerUsesLibrary);
        SetOption(Opt::PlayerUsesLibrary, 0);
    }
    void TearDown() override
    {
        SetOption(Opt::PlayerUsesLibrary, m_savedLibrary);
        EXPECT_EQ(DropReports(), 0);
    }

    // The whole shape generation at level 1 for Black, without randomness.
    std::vector<Proposal> Generate(const std::string& diagram)
    {
        auto context = ContextOn(diagram.c_str(), BLACK);
        MoveList list;
        ShapeGenerator generator(*context, BLACK, list, PointSet(), false, 1.0, PointSet(), false);
        EXPECT_FALSE(generator.GenAllMoves(1));
        return Proposals(list);
    }

    int m_savedLibrary = 0;
};

TEST_F(ShapeStepsTest, EmptyBoardsGetTheirOpeningPoints)
{
    // 19 x 19: the top-right corner's 4-4, 3-3, 3-4, 5-3 and 5-4 points, the last three in
    // one orientation only.
    const std::vector<Proposal> big = {
        {Pt(16, 4), motive::EmptyCorner, 13.5}, {Pt(17, 3), motive::EmptyCorner, 13.4},
        {Pt(16, 3), motive::EmptyCorner, 13.5}, {Pt(17, 5), motive::EmptyCorner, 13.4},
        {Pt(16, 5), motive::EmptyCorner, 13.3},
    };
    EXPECT_EQ(Generate(EmptyDiagram(19)), big);

    // 9 x 9 adds the centre at 13.0.
    const std::vector<Proposal> nine = {
        {Pt(6, 4), motive::EmptyCorner, 13.5}, {Pt(7, 3), motive::EmptyCorner, 13.4},
        {Pt(6, 3), motive::EmptyCorner, 13.5}, {Pt(7, 5), motive::EmptyCorner, 13.4},
        {Pt(6, 5), motive::EmptyCorner, 13.3}, {Pt(5, 5), motive::EmptyCorner, 13.0},
    };
    EXPECT_EQ(Generate(EmptyDiagram(9)), nine);

    // Below 9 x 9 only the central points.
    const std::vector<Proposal> seven = {
        {Pt(3, 3), motive::EmptyCorner, 13.0}, {Pt(4, 3), motive::EmptyCorner, 13.0},
        {Pt(3, 4), motive::EmptyCorner, 13.0}, {Pt(4, 4), motive::EmptyCorner, 13.0},
    };
    EXPECT_EQ(Generate(EmptyDiagram(7)), seven);
}

} // namespace
