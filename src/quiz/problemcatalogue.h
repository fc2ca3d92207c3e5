// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <span>

// The quiz's word problems with the answer shown for each, fixed at build
// time. Rows are selected by exact text equality with the problem counter:
// "1" to PROBLEM_COUNT, and nothing else, matches a row. The quiz is as long
// as the table: a new row is a new problem, and the end moves with it.
class ProblemCatalogue
{
public:
    struct Row
    {
        const char16_t *key;
        const char16_t *problem;
        const char16_t *answer;
    };

    // The number of rows, counted from the table itself.
    static const int PROBLEM_COUNT;

    static std::span<const Row> rows();

    static std::optional<QString> ProblemText(const QString &counter);
    static std::optional<QString> AnswerText(const QString &counter);

    // The counter's text once the last problem is done, one past the last
    // key: it matches no row.
    static QString endCounter();

private:
    static const Row *find(const QString &counter);
};
