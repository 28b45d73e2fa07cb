// The plots' summaries as plain words, from the series alone: the peak and its day, the
// first of two equal peaks, only the plotted part of unequal lists, and the run before's
// sentence. No widget is made here.

#include "summaries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const QString &s) { return s.toStdString(); }

TEST(Summaries, NameThePeakItsDayAndTheEnd)
{
    // Two equal peaks: the first counts. Day ceil(x): x = 2.5 is day 3.
    const QVector<QPointF> infected{{0.5, 10}, {2.5, 3120}, {4, 3120}, {5, 7}};
    const QVector<QPointF> uninfected{{0.5, 99000}, {5, 96001}};
    const QVector<QPointF> dead{{0.5, 0}, {5, 2}};
    EXPECT_EQ(str(summaries::course(infected, uninfected, dead)),
              "Пик заражённых: 3120 человек, день 3. Незаражённых в конце: 96001 человек. "
              "Погибших в конце: 2 человека.");

    EXPECT_EQ(str(summaries::hospital({{0.5, 3}, {1, 40}, {1.5, 40}}, 1)),
              "Наибольшая занятость: 40 койкомест, день 1. Места закончились на день 1.");
    EXPECT_EQ(str(summaries::hospital({{0.5, 3}, {7.5, 12}}, -1)),
              "Наибольшая занятость: 12 койкомест, день 8. Мест хватило.");

    EXPECT_EQ(str(summaries::situation({{0.25, 0.456}, {0.5, 1.2}}, {{0.25, 1}, {0.5, 0.5}},
                                       {{0.5, 0.2}, {3, 0.35}})),
              "В условных единицах. Заразность окружения до 1,20, социальная активность до 1,00. "
              "Наибольшая паника: 35 %, день 3.");
}

TEST(Summaries, CountOnlyThePlottedColumnsAndEntries)
{
    // A longer list's extra values are not plotted, so they are not summed nor peaked.
    EXPECT_EQ(str(summaries::stages({5, 6, 900}, {1, 2}, {3, 4}, {10, 11}, 2)),
              "Столбцов: 2, по одному на полдня. Пик инкубационного периода: 2 человека, "
              "активно болеющих: 6 человек, терминальной стадии: 4 человека. "
              "Здоровых в конце: 11 человек.");
    EXPECT_EQ(str(summaries::daily({1, 7, 7, 2, 500}, {3, 3, 3, 3}, 4)),
              "Погибло всего: 17 человек, больше всего за два дня: 7 человек (дни 3–4). "
              "Выздоровлений всего: 12.");
}

TEST(Summaries, SayNoDataForEmptySeries)
{
    const QVector<QPointF> some{{0.5, 1}};
    for (const QString &said :
         {summaries::course({}, some, some), summaries::course(some, some, {}),
          summaries::hospital({}, -1), summaries::situation(some, {}, some),
          summaries::stages({}, {}, {}, {}, 0), summaries::daily({}, {}, 0)})
        EXPECT_EQ(str(said), "Нет данных.");
    EXPECT_EQ(str(summaries::noRunYet()), "Моделирование ещё не проводилось.");
}

TEST(Summaries, TellTheRunBeforeInASentenceOfItsOwn)
{
    EXPECT_EQ(str(summaries::previousCourse({{0.5, 3}, {2.5, 12004}}, {{0.5, 0}, {2.5, 21}})),
              "Предыдущий запуск: пик заражённых 12004 человека, день 3; погибших в конце "
              "21 человек.");
    EXPECT_EQ(str(summaries::previousStages({{0, 4}, {1, 33}, {2, 8}})),
              "Предыдущий запуск: пик болеющих (три стадии вместе) 33 человека.");
    EXPECT_EQ(str(summaries::previousDaily({5, 10}, {1, 2, 3})),
              "Предыдущий запуск: погибло всего 15 человек, выздоровлений всего 6.");
    EXPECT_EQ(str(summaries::previousHospital({{0.5, 1}, {8.5, 59}})),
              "Предыдущий запуск: наибольшая занятость 59 койкомест, день 9.");
    EXPECT_EQ(str(summaries::previousSituation({{0.5, 0.01}, {8.5, 0.09}})),
              "Предыдущий запуск: наибольшая паника 9 %, день 9.");

    // Nothing kept, nothing said.
    EXPECT_TRUE(summaries::previousCourse({}, {}).isEmpty());
    EXPECT_TRUE(summaries::previousStages({}).isEmpty());
    EXPECT_TRUE(summaries::previousDaily({}, {}).isEmpty());
    EXPECT_TRUE(summaries::previousHospital({}).isEmpty());
    EXPECT_TRUE(summaries::previousSituation({}).isEmpty());
}

} // namespace

namespace {

// Beds are counted in their own word, in the number's form; a run in which nobody died names
// no worst two days.
TEST(SummaryWords, BedsInTheirFormAndNoWorstDaysWithoutDeaths)
{
    const struct
    {
        double beds;
        const char *said;
    } kBeds[] = {
        {1, "1 койкоместо"},     {3, "3 койкоместа"},   {5, "5 койкомест"},
        {11, "11 койкомест"},    {21, "21 койкоместо"}, {112, "112 койкомест"},
        {301, "301 койкоместо"}, {304, "304 койкоместа"},
    };
    for (const auto &c : kBeds) {
        EXPECT_EQ(str(summaries::hospital({{0.5, 0}, {1, c.beds}}, -1)),
                  std::string("Наибольшая занятость: ") + c.said + ", день 1. Мест хватило.");
        EXPECT_EQ(str(summaries::previousHospital({{0.5, c.beds}})),
                  std::string("Предыдущий запуск: наибольшая занятость ") + c.said + ", день 1.");
    }
    EXPECT_EQ(str(summaries::daily({0, 0, 0}, {1, 2, 3}, 3)),
              "Погибших не было. Выздоровлений всего: 6.");
    // One death is a death: the worst two days are named, the days counted from 1.
    EXPECT_EQ(str(summaries::daily({0, 1}, {0, 0}, 2)),
              "Погибло всего: 1 человек, больше всего за два дня: 1 человек (дни 3–4). "
              "Выздоровлений всего: 0.");
}

} // namespace
