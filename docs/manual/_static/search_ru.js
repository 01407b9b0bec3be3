// The search page's result line in Russian. Sphinx 5 looks this message up
// with the number of pages already put in, so its own catalog entry can
// never match; the lines for every count the manual can give are added
// here instead.
(function () {
  const messages = {};
  for (let n = 1; n <= 500; ++n)
    messages[`Search finished, found ${n} page(s) matching the search query.`] =
      `Поиск завершён, найдено страниц: ${n}.`;
  messages["Your search did not match any documents. Please make sure that all words are spelled correctly and that you've selected enough categories."] =
    "Ничего не найдено. Проверьте, правильно ли написаны слова.";
  Object.assign(Documentation.TRANSLATIONS, messages);
})();
