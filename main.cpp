// answers: print the values of six compound conditions on three fixed
// integers, and whether all of them are true.

#include <csignal>
#include <iostream>
#include <ostream>

int main()
{
    const int a = 3;
    const int b = 2;
    const int c = 1;

    // Both comparisons must hold.
    const bool answer1 = a > b && b > c;
    // One side is enough: a < b is false here.
    const bool answer2 = a < b || b > c;
    // Negating an || is true only when neither side holds; the negation is
    // the lesson, not a form to simplify.
    // NOLINTNEXTLINE(readability-simplify-boolean-expr)
    const bool answer3 = !(a < b || b < c);
    // && binds tighter than ||; the parentheses only spell that out.
    const bool answer4 = a == b + c || (a < b && b < c);
    // Here they change the grouping: without them this would read
    // a < c || (b > c && a > b).
    const bool answer5 = (a < c || b > c) && a > b;
    // Given a - b == c, the sum is 2 * a, so the product must be too: that
    // takes b * c == 2, as at 3, 2, 1, or a == 0.
    const bool answer6 = a - b == c && a * b * c == a + b + c;

    // A reader that leaves early (SIGPIPE) or a file size limit (SIGXFSZ)
    // makes the rest of the report a failed write like any other, not the
    // end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // std::endl rather than '\n': each line is flushed as it is written, so a
    // reader on a pipe gets it at once.
    std::cout << "answer1 == " << answer1 << std::endl;
    std::cout << "answer2 == " << answer2 << std::endl;
    std::cout << "answer3 == " << answer3 << std::endl;
    std::cout << "answer4 == " << answer4 << std::endl;
    std::cout << "answer5 == " << answer5 << std::endl;
    std::cout << "answer6 == " << answer6 << std::endl;
    std::cout << "Is everything true? "
              << (answer1 && answer2 && answer3 && answer4 && answer5 && answer6) << std::endl;
    return 0;
}
