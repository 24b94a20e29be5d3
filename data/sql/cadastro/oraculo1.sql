-- The texts of the daily cycle: one for each period letter, and the "R"
-- page that explains the cycle. Filled only when the table is empty, so the
-- same file also completes a book made before it was shipped.
WITH v (periodo, Texto) AS (VALUES
    ('A', 'Período A - Começos

É um bom momento para iniciar o que foi adiado: abrir um projeto, fazer o primeiro contato, dar o primeiro passo de uma mudança. A disposição costuma estar alta e as ideias surgem com facilidade.

Aproveite para planejar o dia, definir prioridades e tomar decisões simples. Evite deixar pela metade o que começar agora: anote o próximo passo antes de mudar de assunto.'),
    ('B', 'Período B - Trabalho e estudo

Período indicado para tarefas que pedem atenção e constância: estudar, revisar documentos, organizar papéis, resolver pendências e cumprir compromissos assumidos.

A concentração rende mais do que a pressa. Trabalhe em blocos, com pequenas pausas, e deixe as conversas longas e as distrações para depois.'),
    ('C', 'Período C - Comunicação e encontros

Favorece conversas, reuniões, telefonemas, cartas e mensagens. É um bom momento para pedir informações, negociar prazos, apresentar uma proposta ou reatar um contato.

Fale com clareza e escute com paciência: um mal-entendido desfeito agora poupa trabalho mais tarde. Visitas e reuniões com amigos também são bem-vindas.'),
    ('D', 'Período D - Dinheiro e negócios

Período próprio para cuidar das finanças: conferir contas, pagar e receber, fazer orçamentos, comparar preços e fechar negócios já bem estudados.

Prefira decisões prudentes e bem documentadas. Compras por impulso e empréstimos sem garantia pedem cautela redobrada nestas horas.'),
    ('E', 'Período E - Saúde e descanso

Momento de cuidar do corpo e recuperar as forças: uma refeição tranquila, uma caminhada, exercícios leves, uma consulta marcada ou simplesmente um intervalo sem pressa.

Não é o melhor período para esforços excessivos nem para discussões. Diminua o ritmo, beba água e respeite o cansaço.'),
    ('F', 'Período F - Criatividade e lazer

Favorece as artes, os passatempos, a música, a leitura por prazer e a convivência com a família e os amigos. Ideias novas para velhos problemas costumam aparecer agora.

Dê espaço à imaginação sem cobrar resultados imediatos. Um passeio, um jogo ou uma conversa descontraída renovam o ânimo para o resto do dia.'),
    ('G', 'Período G - Reflexão e encerramento

Período de recolhimento: bom para rever o que foi feito, concluir tarefas, arrumar o ambiente, escrever no diário e preparar o dia seguinte.

Evite começar empreendimentos importantes nestas horas. Prefira encerrar ciclos, agradecer, perdoar e descansar a mente.'),
    ('R', 'O Ciclo Diário dos 7 Períodos

O dia é dividido em sete períodos de cerca de três horas e vinte e cinco minutos, identificados pelas letras A a G. Cada letra tem um caráter próprio: A para começos, B para trabalho e estudo, C para comunicação, D para dinheiro e negócios, E para saúde e descanso, F para criatividade e lazer e G para reflexão e encerramento.

A ordem das letras muda de um dia da semana para o outro: cada dia começa três letras adiante do dia anterior. Assim, o domingo começa à meia-noite pelo período G, a segunda-feira pelo C, a terça-feira pelo F, e assim por diante.

Como ler a tabela: procure a coluna do dia da semana e desça até a linha do horário desejado; a letra da célula é o período em vigor nesse intervalo. Clique em uma célula para ler o texto do período.

No modo "Agora" a janela mostra o período deste momento; no modo "Agenda", o período da data e da hora do compromisso selecionado na agenda. Os textos são sugestões para organizar o dia, não regras.')
)
INSERT INTO oraculo1 (periodo, Texto)
SELECT periodo, Texto FROM v WHERE NOT EXISTS (SELECT 1 FROM oraculo1);
