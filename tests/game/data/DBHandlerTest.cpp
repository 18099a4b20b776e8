// The store database handler on a real User.db: cell reads, table checks, the level and user
// results, and statements that fail.
#include "DataTestSupport.h"

namespace {

using datatest::Rows;

class DBHandlerTest : public datatest::StoreTest {
protected:
    DBHandler& db() { return *DBHandler::sharedDBHandler(); }
    void makeItems() {
        ASSERT_EQ(db().execute("create table items(ID integer primary key autoincrement, n integer, x real, t text)"),
                  SQLITE_OK);
        ASSERT_EQ(db().execute("insert into items(n, x, t) values(7, 1.5, 'seven'), (8, 2.5, NULL), (9, 3.5, 'nine')"),
                  SQLITE_OK);
    }
};

TEST_F(DBHandlerTest, OpensUserDbInTheWritableFolderAndSharesOneHandler) {
    DBHandler* shared = DBHandler::sharedDBHandler();
    EXPECT_EQ(DBHandler::sharedDBHandler(), shared);
    EXPECT_EQ(shared->lastResult(), SQLITE_OK);
    ASSERT_EQ(shared->execute("create table t(a integer)"), SQLITE_OK);
    EXPECT_TRUE(std::filesystem::exists(dbPath()));
}

TEST_F(DBHandlerTest, CellReadsByRowAndColumn) {
    makeItems();
    struct Case { const char* table; int row, column; int asInt; double asDouble; const char* asText; };
    const Case cases[] = {
        {"items", 0, 1, 7, 7.0, "7"},
        {"items", 2, 1, 9, 9.0, "9"},
        {"items", 1, 2, 2, 2.5, "2.5"},
        {"items", 0, 3, 0, 0.0, "seven"},
        {"items", 1, 3, 0, 0.0, ""},     // NULL cell
        {"items", 3, 1, 0, 0.0, ""},     // row number equal to the row count
        {"items", -1, 1, 0, 0.0, ""},
        {"items", 0, 4, 0, 0.0, ""},     // no such column
        {"items", 0, -1, 0, 0.0, ""},
        {"missing", 0, 0, 0, 0.0, ""},
        // Names that are not plain identifiers never reach a statement.
        {"items where 1=1", 0, 1, 0, 0.0, ""},
        {"items;drop table items", 0, 1, 0, 0.0, ""},
        {"", 0, 0, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(c.row) + " column " + std::to_string(c.column));
        EXPECT_EQ(db().getInt(c.table, c.row, c.column), c.asInt);
        EXPECT_DOUBLE_EQ(db().getDouble(c.table, c.row, c.column), c.asDouble);
        EXPECT_EQ(db().getText(c.table, c.row, c.column), c.asText);
    }
    EXPECT_EQ(db().getInt(nullptr, 0, 0), 0);
    EXPECT_EQ(query("select count(*) from items"), (Rows{{3}}));
}

TEST_F(DBHandlerTest, EmptyTableReadsAsZero) {
    ASSERT_EQ(db().execute("create table empty(ID integer primary key, n integer)"), SQLITE_OK);
    EXPECT_EQ(db().getInt("empty", 0, 1), 0);
    EXPECT_EQ(db().getText("empty", 0, 1), "");
}

TEST_F(DBHandlerTest, TableAndRecordExistence) {
    makeItems();
    ASSERT_EQ(db().execute("create table gameInfo(ID integer primary key autoincrement, month integer)"), SQLITE_OK);
    EXPECT_TRUE(db().isTableExisted("items"));
    EXPECT_TRUE(db().isTableExisted("gameInfo"));
    EXPECT_FALSE(db().isTableExisted("game"));       // only a prefix of an existing name
    EXPECT_FALSE(db().isTableExisted("gameInfo2"));
    EXPECT_FALSE(db().isTableExisted("items' or '1'='1"));
    EXPECT_FALSE(db().isTableExisted(""));

    EXPECT_TRUE(db().isRecordExisted("items", 1));
    EXPECT_TRUE(db().isRecordExisted("items", 3));
    EXPECT_FALSE(db().isRecordExisted("items", 4));
    EXPECT_FALSE(db().isRecordExisted("missing", 1));
    EXPECT_FALSE(db().isRecordExisted("items where 1=1 --", 4));
}

TEST_F(DBHandlerTest, FailingStatementsReturnTheirCode) {
    makeItems();
    struct Case { const char* sql; int code; };
    const Case cases[] = {
        {"selec * from items", SQLITE_ERROR},
        {"insert into missing values(1)", SQLITE_ERROR},
        {"insert into items(ID, n) values(1, 0)", SQLITE_CONSTRAINT},
        {"update items set n=n+1", SQLITE_OK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db().execute(c.sql), c.code) << c.sql;
        EXPECT_EQ(db().lastResult(), c.code) << c.sql;
    }
    // Each statement ran once: the update above added exactly one.
    EXPECT_EQ(query("select n from items"), (Rows{{8}, {9}, {10}}));
}

TEST_F(DBHandlerTest, LevelResultKeepsTheShortestTime) {
    EXPECT_EQ(db().updateValueInfo(1, 2, 30.5f, 1, 100, 10), SQLITE_OK);
    EXPECT_EQ(db().updateValueInfo(2, 2, 50.0f, 3, 300, 30), SQLITE_OK);
    const char* row = "select levelID, userID, time, star, money, score from levelInfo where levelID=1";

    // An equal time is no better: nothing is written.
    EXPECT_EQ(db().updateValueInfo(1, 2, 30.5f, 3, 999, 99), 0);
    EXPECT_EQ(query(row), (Rows{{1, 2, 30, 1, 100, 10}}));
    EXPECT_EQ(db().updateValueInfo(1, 2, 31.0f, 3, 999, 99), 0);
    EXPECT_DOUBLE_EQ(db().getDouble("levelInfo", 0, 2), 30.5);

    // A shorter time replaces star, money and score too.
    EXPECT_EQ(db().updateValueInfo(1, 2, 29.25f, 2, 150, 15), SQLITE_OK);
    EXPECT_EQ(query(row), (Rows{{1, 2, 29, 2, 150, 15}}));
    EXPECT_DOUBLE_EQ(db().getDouble("levelInfo", 0, 2), 29.25);
    EXPECT_EQ(query("select count(*) from levelInfo"), (Rows{{2}}));
}

TEST_F(DBHandlerTest, UserTotalsTakeTheScratchMoneyAndTheBestScoreSum) {
    ASSERT_EQ(db().updateValueInfo(1, 2, 10.0f, 1, 0, 40), SQLITE_OK);
    ASSERT_EQ(db().updateValueInfo(2, 2, 10.0f, 1, 0, 25), SQLITE_OK);
    // Before any user row exists the call only creates the table.
    EXPECT_EQ(db().updateUserInfo(2), SQLITE_OK);
    EXPECT_EQ(query("select count(*) from userInfo"), (Rows{{0}}));
    // Row 0 (ID 1) is the scratch row, row 1 user 2.
    ASSERT_EQ(db().execute("insert into userInfo(identifier, totalMoney, totalScore) values('scratch', 70, 5)"), SQLITE_OK);
    ASSERT_EQ(db().execute("insert into userInfo(identifier, totalMoney, totalScore) values('me', 100, 20)"), SQLITE_OK);

    EXPECT_EQ(db().updateUserInfo(2), SQLITE_OK);
    EXPECT_EQ(query("select ID, totalMoney, totalScore from userInfo"), (Rows{{1, 0, 0}, {2, 170, 65}}));
    EXPECT_EQ(db().getText("userInfo", 0, 1), "");

    // A stored total already at the sum keeps its score; the money still comes over.
    ASSERT_EQ(db().execute("update userInfo set totalMoney=5 where ID=1"), SQLITE_OK);
    ASSERT_EQ(db().execute("update userInfo set totalScore=90 where ID=2"), SQLITE_OK);
    EXPECT_EQ(db().updateUserInfo(2), SQLITE_OK);
    EXPECT_EQ(query("select ID, totalMoney, totalScore from userInfo"), (Rows{{1, 0, 0}, {2, 175, 90}}));
}

TEST_F(DBHandlerTest, SharedHandlerFollowsTheWritableFolder) {
    ASSERT_EQ(db().execute("create table kept(a integer)"), SQLITE_OK);
    books().closeStore();
    EXPECT_TRUE(DBHandler::sharedDBHandler()->isTableExisted("kept"));

    // Another folder (the next test's) never sees this one's books.
    const std::string other = env.dataDir + "/other";
    gv::Files::instance().setWritableDir(other);
    EXPECT_FALSE(DBHandler::sharedDBHandler()->isTableExisted("kept"));
    EXPECT_EQ(DBHandler::sharedDBHandler()->path(), other + "/User.db");
    EXPECT_TRUE(std::filesystem::exists(other + "/User.db"));
}

}  // namespace
