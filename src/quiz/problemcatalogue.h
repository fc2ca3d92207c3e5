// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>

// The quiz's 25 word problems with the answer shown for each, fixed at build
// time. Rows are selected by exact text equality with the problem counter:
// "1" to "25", and nothing else, matches a row.
class ProblemCatalogue
{
public:
    struct Row
    {
        const char16_t *key;
        const char16_t *problem;
        const char16_t *answer;
    };

    static constexpr int PROBLEM_COUNT = 25;

    static const std::array<Row, PROBLEM_COUNT> &rows();

    static std::optional<QString> ProblemText(const QString &counter);
    static std::optional<QString> AnswerText(const QString &counter);

private:
    static const Row *find(const QString &counter);
};

inline constexpr int PROBLEM_COUNT = ProblemCatalogue::PROBLEM_COUNT;
