/*
 * Exercises DiContainer against a headless world: lookup, construction, parent fallback, component
 * handles and teardown order. Small classes stand for the ways a class can be built, through a
 * DiDeps list, a static Create, a default constructor or Inject. Board and Ledger write their
 * construction, disposal and destruction to a shared log through Say, so tests can compare exact
 * sequences. Errors are checked separately through LogCapture, which has to exist before the call
 * expected to log.
 */
#include "engine/di/di_container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// Points at the running test's log. It is null outside SetUp and TearDown, and Say then drops its
// message.
std::vector<std::string>* gLog = nullptr;
void Say(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

struct Wallet {
    int coins = 10;
};
struct Shop {
    using Inject = DiDeps<Wallet>;
    explicit Shop(Wallet* w) : wallet(w) {}
    Wallet* wallet;
};
struct INotify {
    virtual ~INotify() = default;
    virtual int Id() const = 0;
};
// INotify and IDisposable are separate bases, so a pointer to one need not equal the Board
// pointer. Resolving through an interface therefore depends on the cast stored with each contract.
struct Board final : INotify, IDisposable {
    using Inject = DiDeps<Shop, Wallet>;
    Board(Shop* s, Wallet* w) : shop(s), wallet(w) { Say("board made"); }
    ~Board() override { Say("board gone"); }
    int Id() const override { return 7; }
    void Dispose() override { Say("board dispose"); }
    Shop* shop;
    Wallet* wallet;
};
struct Ledger final : IDisposable {
    Ledger() { Say("ledger made"); }
    ~Ledger() override { Say("ledger gone"); }
    void Dispose() override { Say("ledger dispose"); }
};
// Needs a Ledger as well as a Wallet, so binding only the Wallet leaves its list incomplete.
struct Needy {
    using Inject = DiDeps<Wallet, Ledger>;
    Needy(Wallet*, Ledger*) {}
};
// Declared ahead because Egg and Chicken name each other in their dependency lists, forming a
// cycle.
struct Chicken;
struct Egg {
    using Inject = DiDeps<Chicken>;
    explicit Egg(Chicken*) {}
};
struct Chicken {
    using Inject = DiDeps<Egg>;
    explicit Chicken(Egg*) {}
};
// Also default constructible, but Instantiate prefers Create; made stays 0 if the default
// constructor is used instead.
struct Factory {
    int made = 0;
    static std::unique_ptr<Factory> Create(DiContainer& c) {
        auto f = std::make_unique<Factory>();
        f->made = c.Resolve<Wallet>()->coins;
        return f;
    }
};
// Has no DiDeps list, so it is default constructed first and wallet stays null until Inject runs.
struct Late final : IInjectable {
    Wallet* wallet = nullptr;
    void Inject(DiContainer& c) override { wallet = c.Resolve<Wallet>(); }
};
struct Coins : Component {
    int amount = 3;
};

class DiContainerTest : public ::testing::Test {
protected:
    // Declared first so it is destroyed last, after the container and world. TearDown has cleared
    // gLog by then, so objects dying with the fixture's container log nothing.
    std::vector<std::string> log;
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    DiContainer c{w, Scene()};
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
};

TEST_F(DiContainerTest, UnboundResolveIsALoggedErrorAndNull) {
    LogCapture cap;
    EXPECT_EQ(c.TryResolve<Wallet>(), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    EXPECT_EQ(c.Resolve<Wallet>(), nullptr);
    EXPECT_TRUE(cap.ContainsError("nothing is bound to"));
    EXPECT_TRUE(cap.ContainsError("Wallet"));
    EXPECT_TRUE(c.ResolveAll<Wallet>().empty());
}

// Resolving INotify builds Board, which asks for Shop first; Shop pulls in Wallet, and Board's own
// Wallet request then gets that same instance. One "board made" entry shows that the later
// Resolve<Board> built nothing new.
TEST_F(DiContainerTest, SinglesAreBuiltOnceWithTheirDependencies) {
    c.Bind<Wallet>().AsSingle();
    c.Bind<Shop>().AsSingle();
    c.BindInterfacesAndSelfTo<Board, INotify, IDisposable>().AsSingle();
    EXPECT_TRUE(log.empty()) << "made on first use";
    INotify* asInterface = c.Resolve<INotify>();
    ASSERT_NE(asInterface, nullptr);
    Board* board = c.Resolve<Board>();
    EXPECT_EQ(static_cast<INotify*>(board), asInterface);
    EXPECT_EQ(asInterface->Id(), 7);
    EXPECT_EQ(board->shop, c.Resolve<Shop>());
    EXPECT_EQ(board->wallet, c.Resolve<Wallet>());
    EXPECT_EQ(board->shop->wallet, board->wallet);
    EXPECT_EQ(log, (std::vector<std::string>{"board made"}));
    // The container and the world resolve to themselves.
    EXPECT_EQ(c.Resolve<DiContainer>(), &c);
    EXPECT_EQ(c.Resolve<World>(), &w);
}

// MakeWith resolves the whole list before constructing, so one null dependency is enough to skip
// the constructor. Egg asks for Chicken, which asks for Egg while the first Egg is still
// unfinished; that inner request fails and the null travels back out.
TEST_F(DiContainerTest, MissingDependencyOrACycleMakesNothing) {
    LogCapture cap;
    c.Bind<Wallet>().AsSingle();
    c.Bind<Needy>().AsSingle();
    EXPECT_EQ(c.Resolve<Needy>(), nullptr);
    EXPECT_TRUE(cap.ContainsError("was not made: a dependency is missing"));
    c.Bind<Egg>().AsSingle();
    c.Bind<Chicken>().AsSingle();
    EXPECT_EQ(c.Resolve<Egg>(), nullptr);
    EXPECT_TRUE(cap.ContainsError("depends on itself"));
}

TEST_F(DiContainerTest, FactoriesAndFieldInjectionForPlainClasses) {
    c.Bind<Wallet>().FromInstance(std::make_shared<Wallet>(Wallet{42}));
    c.Bind<Factory>().AsSingle();
    c.Bind<Late>().AsSingle();
    // Replaces the default builder that Bind installed, so Shop's DiDeps list is not consulted for
    // this binding.
    c.Bind<Shop>().FromMethod([](DiContainer& dc) { return std::make_unique<Shop>(dc.Resolve<Wallet>()); });
    EXPECT_EQ(c.Resolve<Factory>()->made, 42);
    EXPECT_EQ(c.Resolve<Late>()->wallet->coins, 42);
    EXPECT_EQ(c.Resolve<Shop>()->wallet->coins, 42);
    auto loose = c.Instantiate<Shop>();
    EXPECT_NE(loose.get(), c.Resolve<Shop>()) << "Instantiate makes an unbound object";
    EXPECT_EQ(loose->wallet->coins, 42);
}

TEST_F(DiContainerTest, ChildFallsBackToItsParentAndMayOverride) {
    c.Bind<Wallet>().FromInstance(std::make_shared<Wallet>(Wallet{1}));
    c.Bind<Ledger>().AsSingle();
    DiContainer child(w, Scene(), &c);
    child.Bind<Wallet>().FromInstance(std::make_shared<Wallet>(Wallet{2}));
    EXPECT_EQ(child.Resolve<Wallet>()->coins, 2);
    EXPECT_EQ(child.Resolve<Ledger>(), c.Resolve<Ledger>());
    // Lists the child's wallet (2) and then the parent's (1): overriding hides the parent's
    // binding from Resolve but not from ResolveAll.
    EXPECT_EQ(child.ResolveAll<Wallet>().size(), 2u);
    EXPECT_FALSE(child.HasBinding<Ledger>(false));
    EXPECT_TRUE(child.HasBinding<Ledger>());
}

// Both bindings stay registered under Wallet. Resolve takes the front entry, so the result is 1,
// and it reports the count of 2.
TEST_F(DiContainerTest, DoubleBindingIsReportedAndTheFirstWins) {
    c.Bind<Wallet>().FromInstance(std::make_shared<Wallet>(Wallet{1}));
    c.Bind<Wallet>().FromInstance(std::make_shared<Wallet>(Wallet{2}));
    LogCapture cap;
    EXPECT_EQ(c.Resolve<Wallet>()->coins, 1);
    EXPECT_TRUE(cap.ContainsError("has 2 bindings"));
}

TEST_F(DiContainerTest, ComponentInstancesReadAsNoneOnceDestroyed) {
    Coins* coins = w.CreateObject("wallet")->AddComponent<Coins>();
    c.Bind<Coins>().FromInstance(coins);
    EXPECT_EQ(c.Resolve<Coins>(), coins);
    w.Destroy(&coins->GetGameObject());
    // Destroy only requests removal; a frame is run so that it has taken effect before the handle
    // is read again.
    w.Frame(0.01);
    EXPECT_EQ(c.TryResolve<Coins>(), nullptr);
    LogCapture cap;
    DiContainer other(w, Scene());
    other.Bind<Coins>();  // neither an instance nor a place to look
    EXPECT_EQ(other.Resolve<Coins>(), nullptr);
    EXPECT_TRUE(cap.ContainsError("bind it FromInstance or FromComponentInHierarchy"));
}

// Creation order is Ledger, then Wallet and Shop on Board's behalf, then Board, so teardown
// reaches Board before Ledger. The inner scope destroys the container while gLog is still set,
// which lets the "gone" entries be recorded after both "dispose" entries.
TEST_F(DiContainerTest, DisposeAndDestructionGoNewestFirst) {
    {
        DiContainer scoped(w, Scene());
        scoped.Bind<Wallet>().AsSingle();
        scoped.Bind<Shop>().AsSingle();
        scoped.BindInterfacesAndSelfTo<Ledger, IDisposable>().AsSingle();
        scoped.BindInterfacesAndSelfTo<Board, IDisposable>().AsSingle();
        scoped.Resolve<Ledger>();
        scoped.Resolve<Board>();
        scoped.DisposeAll();
        scoped.DisposeAll();  // once only
    }
    EXPECT_EQ(log, (std::vector<std::string>{"ledger made", "board made", "board dispose", "ledger dispose", "board gone",
                                             "ledger gone"}));
}

}  // namespace
}  // namespace engine
