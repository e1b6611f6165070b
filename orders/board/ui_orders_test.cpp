/*
 * Runs the board inside a loaded garage and checks the order of its cards, which buttons they
 * show, the count it remembers while inactive, and how damaged parts light the icons.
 */
#include "orders/board/ui_orders.hpp"

#include <gtest/gtest.h>

#include "orders/presenter/garage_fixture.hpp"

namespace game {
namespace {

class Board : public testing::GarageTest {};

TEST_F(Board, AcceptedOrdersComeFirstWithTheirRejectButtonsThenTheOffers) {
    LoadGarage();
    ClickLift(3);
    UIOrders* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // The orders go straight into the shared list, without a button press, so the test controls
    // their sequence.
    Accepted()->Orders.push_back(Catalogue()->Accept(*Catalogue()->FindLevel(1, 2)));
    Accepted()->Orders.push_back(Catalogue()->Accept(*Catalogue()->FindLevel(1, 1)));
    board->Show(3);
    ASSERT_EQ(board->ActiveCells().size(), 3u);
    // Two accepted orders and a count of 3 leave one offer: cards 0 and 1 show Reject, card 2
    // shows Accept.
    for (int i = 0; i < 3; ++i) {
        UIOrderCell* cell = board->ActiveCells()[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(cell->Accept->GetGameObject().ActiveSelf(), i == 2) << i;
        EXPECT_EQ(cell->Reject->GetGameObject().ActiveSelf(), i != 2) << i;
    }
    EXPECT_EQ(board->ActiveCells()[0]->OrderView, Accepted()->Orders[0]);

    board->Show(1);  // not more than the accepted orders: those only
    EXPECT_EQ(board->ActiveCells().size(), 2u);

    // An inactive board keeps its count and shows it again when enabled.
    board->GetGameObject().SetActive(false);
    // The 5 is ignored while the board is inactive, so the count stays 1 and enabling brings back
    // just the two accepted orders.
    board->Show(5);
    EXPECT_EQ(board->GenerateIndex(), 1);
    board->GetGameObject().SetActive(true);
    EXPECT_EQ(board->ActiveCells().size(), 2u);
}

TEST_F(Board, ADamagedPartLightsTheFirstGroupThatListsIt) {
    LoadGarage();
    UIOrders* board = OpenBoard();
    UIOrderCell* cell = board->GetFree();
    ASSERT_NE(cell, nullptr);
    ASSERT_GE(cell->damageDetailView.size(), 3u);
    cell->damageDetailView[1].key.push_back("hood");  // hood is also in the body group, listed first
    // The unknown name checks that a part without a group is passed over.
    cell->SetViewDamage({"hood", "not_a_part"});
    EXPECT_EQ(cell->damageDetailView[0].image->color, glm::vec4(1.f));
    EXPECT_EQ(cell->damageDetailView[1].image->color, glm::vec4(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(cell->damageDetailView[2].image->color, glm::vec4(0.f, 0.f, 0.f, 1.f));
}

}  // namespace
}  // namespace game
