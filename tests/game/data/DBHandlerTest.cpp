// The store database handler on a real User.db: table checks, the level and user results, and
// statements that fail.
#include "DataTestSupport.h"

namespace {

using datatest::Rows;

class DBHandlerTest : public datatest::StoreTest {
protected:
    DBHandler& db() { return books().store(); }
    double realOf(const char* sql) {
        BoundStatement s = db().statement(sql);
        return s.nextRow() ? s.real(0) : -1;
    }
    std::string textOf(const char* sql) {
        BoundStatement s = db().statement(sql);
        return s.nextRow() ? s.text(0) : "(no row)";
    }
    void makeItems() {
        ASSERT_EQ(db().execute("create table items(ID integer primary key autoincrement, n integer, x real, t text)"),
                  SQLITE_OK);
        ASSERT_EQ(db().execute("insert into items(n, x, t) values(7, 1.5, 'seven'), (8, 2.5, NULL), (9, 3.5, 'nine')"),
                  SQLITE_OK);
    }
};

TEST_F(DBHandlerTest, OpensUserDbInTheWritableFolderAndKeepsOneConnection) {
    DBHandler* shared = &books().store();
    EXPECT_EQ(&books().store(), shared);
    EXPECT_EQ(shared->lastResult(), SQLITE_OK);
    ASSERT_EQ(shared->execute("create table t(a integer)"), SQLITE_OK);
    EXPECT_TRUE(std::filesystem::exists(dbPath()));
}

TEST_F(DBHandlerTest, TableExistence) {
    makeItems();
    ASSERT_EQ(db().execute("create table gameInfo(ID integer primary key autoincrement, month integer)"), SQLITE_OK);
    EXPECT_TRUE(db().isTableExisted("items"));
    EXPECT_TRUE(db().isTableExisted("gameInfo"));
    EXPECT_FALSE(db().isTableExisted("game"));       // only a prefix of an existing name
    EXPECT_FALSE(db().isTableExisted("gameInfo2"));
    EXPECT_FALSE(db().isTableExisted("items' or '1'='1"));
    EXPECT_FALSE(db().isTableExisted(""));
    EXPECT_FALSE(db().isTableExisted(nullptr));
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
    EXPECT_DOUBLE_EQ(realOf("select time from levelInfo where levelID=1"), 30.5);

    // A shorter time replaces star, money and score too.
    EXPECT_EQ(db().updateValueInfo(1, 2, 29.25f, 2, 150, 15), SQLITE_OK);
    EXPECT_EQ(query(row), (Rows{{1, 2, 29, 2, 150, 15}}));
    EXPECT_DOUBLE_EQ(realOf("select time from levelInfo where levelID=1"), 29.25);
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
    EXPECT_EQ(textOf("select identifier from userInfo where ID=1"), "");

    // A stored total already at the sum keeps its score; the money still comes over.
    ASSERT_EQ(db().execute("update userInfo set totalMoney=5 where ID=1"), SQLITE_OK);
    ASSERT_EQ(db().execute("update userInfo set totalScore=90 where ID=2"), SQLITE_OK);
    EXPECT_EQ(db().updateUserInfo(2), SQLITE_OK);
    EXPECT_EQ(query("select ID, totalMoney, totalScore from userInfo"), (Rows{{1, 0, 0}, {2, 175, 90}}));
}

TEST_F(DBHandlerTest, ConnectionFollowsTheWritableFolder) {
    ASSERT_EQ(db().execute("create table kept(a integer)"), SQLITE_OK);
    books().closeStore();
    EXPECT_TRUE(books().store().isTableExisted("kept"));

    // Another folder (the next test's) never sees this one's books.
    const std::string other = env.dataDir + "/other";
    gv::Files::instance().setWritableDir(other);
    EXPECT_FALSE(books().store().isTableExisted("kept"));
    EXPECT_EQ(books().store().path(), other + "/User.db");
    EXPECT_TRUE(std::filesystem::exists(other + "/User.db"));
}

}  // namespace
