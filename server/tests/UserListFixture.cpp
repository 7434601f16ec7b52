/*
 * Builds the surroundings the user list tests share, in two stages. The constructor fixes the
 * clock and writes the price file, so that both are in place before SetUp loads the context. SetUp
 * then ties the dot rule, the status bar and the list to the model, which works on the fixture's
 * own members through pointers. Rows and Column read the result back as plain texts.
 */
#include "UserListFixture.h"

#include "CUserEventSink.h"
#include "price/PriceFile.h"
#include "price/PriceTariff.h"

namespace {

// Amounts are in ten-thousandths, so 30000 is 3.00 an hour. One match item per mode lets the
// scheme apply in both.
PriceSchemeData Scheme(const std::string& name, const std::string& userType, std::int64_t hourly) {
    PriceSchemeData scheme;
    scheme.SchemeName = name;
    scheme.UnitPrice = CY{hourly};
    scheme.MinCharge = CY{10000};
    for (std::int16_t mode : {1, 2}) scheme.MatchItems.push_back(PriceMatchItem{0, userType, mode});
    return scheme;
}

}  // namespace

UserListFixture::UserListFixture() : clock(LocalTime(2026, 3, 14, 9, 30)) {
    PriceTariff tariff;
    tariff.PrecisionDegree = 2;  // to the fen, cut
    tariff.CarryAmount = 10;
    tariff.Schemes.push_back(Scheme("普通", "普通用户", 30000));
    tariff.Schemes.push_back(Scheme("会员", "会员", 20000));
    WritePriceFile(tariff, folder.PathOf("price.cfg"));
}

void UserListFixture::SetUp() {
    context.Load();
    ASSERT_EQ(context.DatabasesOpen, 1);
    // Needs the member connection, so it has to follow Load.
    dotRule.Attach(context.ConnMember.get(), context.NetPub);
    statusBar.SetIndicators({0, 61233, 61234, 61235, 61236, 61237});
    model.SetContext(&context);
    model.SetMemberDotRule(&dotRule);
    model.SetStatusBar(&statusBar);
    model.SetListCtrl(&list);
    model.SetUserEventSinkFactory([this] { return MakeRowSink(); });
}

com::ComPtr<IUnknown> UserListFixture::MakeRowSink() {
    // Reaches IUnknown by way of the IUserEvent base.
    return com::ComPtr<IUnknown>(static_cast<IUserEvent*>(new CUserEventSink(model)));
}

std::vector<std::vector<std::string>> UserListFixture::Rows() const {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < CUserListModel::kColumnCount; ++c)
            row.push_back(list.GetItemText(i, c));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> UserListFixture::Column(int column) const {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
    return texts;
}
