// Appended to a copy of a converted page as a <script>: once the page and its images have
// loaded, it reads the DOM the browser built and leaves what it found in an element of its
// own, as URI-encoded JSON, for the test to take from the dumped DOM.
window.addEventListener('load', () => {
  const found = { links: [], anchors: [], memos: [] };

  for (const element of document.querySelectorAll('a[name]')) found.anchors.push(element.name);
  for (const element of document.querySelectorAll('[id]')) found.anchors.push(element.id);
  for (const link of document.querySelectorAll('a[href^="#"]')) {
    found.links.push(link.getAttribute('href'));
  }

  // A memo section: <h3> with the "Memo<j>" anchor, then the <P> that holds the text
  // (or, with "<PRE>", an empty <P> and the <PRE>), then the drawing, the links back and
  // a rule, up to the next heading.
  for (const anchor of document.querySelectorAll('a[name^="Memo"]')) {
    const heading = anchor.closest('h3');
    let holder = heading ? heading.nextElementSibling : null;
    if (holder && holder.tagName === 'P' && holder.textContent.trim() === '' &&
        holder.nextElementSibling && holder.nextElementSibling.tagName === 'PRE') {
      holder = holder.nextElementSibling;
    }
    const images = [];
    for (let sibling = heading ? heading.nextElementSibling : null;
         sibling && !/^H[1-6]$/.test(sibling.tagName); sibling = sibling.nextElementSibling) {
      const inside = sibling.tagName === 'IMG' ? [sibling] : sibling.querySelectorAll('img');
      for (const image of inside) {
        images.push({
          src: image.getAttribute('src'),
          complete: image.complete,
          width: image.naturalWidth,
          height: image.naturalHeight,
        });
      }
    }
    found.memos.push({
      anchor: anchor.name,
      holder: holder ? holder.tagName : '',
      text: holder ? holder.innerText : '',
      images,
    });
  }
  found.allImages = document.images.length;
  found.height = document.documentElement.scrollHeight;

  const out = document.createElement('pre');
  out.id = 'scrivlet-e2e-results';
  out.textContent = encodeURIComponent(JSON.stringify(found));
  document.body.appendChild(out);
});
